/*
 * Builds mark lengths from a simulated sender with a chosen dit and spread, feeds them to
 * TimingEstimate through addMark, and checks what it estimates. The cases cover steady and rough
 * sending at several speeds, a single stray mark, a sudden change of speed, a run of dits followed
 * by dahs, and an estimate that has heard nothing. Seeds are fixed, so every case is
 * deterministic.
 */
#include "tone/TimingEstimate.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Marks of a sender keying dits and dahs at random, each stretched by 1 + spread × z.
std::vector<double> fistMarks(double dit, double spread, int count, std::uint32_t seed)
{
    std::mt19937 draws(seed);
    std::normal_distribution<double> normal;
    std::bernoulli_distribution isDah(0.4);
    std::vector<double> marks;
    for (int index = 0; index < count; ++index)
        marks.push_back((isDah(draws) ? 3 : 1) * dit * std::max(0.1, 1 + spread * normal(draws)));
    return marks;
}

TimingEstimate heard(const std::vector<double>& marks)
{
    TimingEstimate estimate;
    for (const double mark : marks)
        estimate.addMark(mark);
    return estimate;
}

struct Fist {
    const char* name;
    double dit;
    double spread;
};

class FollowsTheDit : public ::testing::TestWithParam<Fist> {};

TEST_P(FollowsTheDit, AndSetsTheThresholdsBetweenTheKindsOfMarkAndGap)
{
    const Fist& fist = GetParam();
    const TimingEstimate estimate = heard(fistMarks(fist.dit, fist.spread, 60, 11));

    // dit() is an optional value and stays empty until marks have been heard.
    ASSERT_TRUE(estimate.dit());
    EXPECT_NEAR(*estimate.dit(), fist.dit, 0.12 * fist.dit);
    // The dah threshold must lie between 1.5 and 2.2 dits and the word threshold between 4 and 5.5
    // dits; for a dit of 24000, the dah threshold must fall in (36000, 52800).
    EXPECT_GT(estimate.dahThreshold(), 1.5 * fist.dit);
    EXPECT_LT(estimate.dahThreshold(), 2.2 * fist.dit);
    EXPECT_GT(estimate.wordThreshold(), 4 * fist.dit);
    EXPECT_LT(estimate.wordThreshold(), 5.5 * fist.dit);
    // A tenth of a dit counts as noise, but half a dit must not.
    EXPECT_TRUE(estimate.isNoise(0.1 * fist.dit));
    EXPECT_FALSE(estimate.isNoise(0.5 * fist.dit));
}

INSTANTIATE_TEST_SUITE_P(Fists, FollowsTheDit,
                         ::testing::Values(Fist{"Steady", 24000, 0}, Fist{"Rough", 24000, 0.2},
                                           Fist{"FastAndRough", 8000, 0.2}, Fist{"Slow", 80000, 0.1}),
                         [](const ::testing::TestParamInfo<Fist>& info) { return std::string(info.param.name); });

struct Stray {
    const char* name;
    double length;
};

class OneStrayMark : public ::testing::TestWithParam<Stray> {};

// A click or a held key among good keying moves the dit by little: the median holds.
TEST_P(OneStrayMark, DoesNotMoveTheDit)
{
    std::vector<double> marks = fistMarks(24000, 0.05, 40, 3);
    const double before = *heard(marks).dit();
    // The stray is inserted at index 30, so ten good marks follow it.
    marks.insert(marks.begin() + 30, GetParam().length);

    const TimingEstimate estimate = heard(marks);

    EXPECT_NEAR(*estimate.dit(), before, 0.05 * before);
    // With before near 24000, the dah must come within 3600 of 72000.
    EXPECT_NEAR(estimate.dah(), 3 * before, 0.15 * before);
}

INSTANTIATE_TEST_SUITE_P(Strays, OneStrayMark,
                         ::testing::Values(Stray{"OneSample", 1}, Stray{"TenthOfADit", 2400},
                                           Stray{"HalfADit", 12000}, Stray{"LongHold", 500000}),
                         [](const ::testing::TestParamInfo<Stray>& info) { return std::string(info.param.name); });

struct SpeedChange {
    const char* name;
    double ditBefore;
    double ditAfter;
};

class FollowsASpeedChange : public ::testing::TestWithParam<SpeedChange> {};

// A sender who changes speed either way is followed within a dozen marks of the new speed (three
// or four characters), and the thresholds with it.
TEST_P(FollowsASpeedChange, WithinADozenMarks)
{
    const SpeedChange& change = GetParam();
    // Thirty-two marks at the old speed are followed by twelve at the new one. The second run uses
    // its own seed, so its draws do not repeat the first run's.
    std::vector<double> marks = fistMarks(change.ditBefore, 0.1, 32, 5);
    const std::vector<double> changed = fistMarks(change.ditAfter, 0.1, 12, 6);
    marks.insert(marks.end(), changed.begin(), changed.end());
    const TimingEstimate estimate = heard(marks);

    EXPECT_NEAR(*estimate.dit(), change.ditAfter, 0.15 * change.ditAfter);
    EXPECT_GT(estimate.dahThreshold(), 1.5 * change.ditAfter);
    EXPECT_LT(estimate.dahThreshold(), 2.2 * change.ditAfter);
}

INSTANTIATE_TEST_SUITE_P(Changes, FollowsASpeedChange,
                         ::testing::Values(SpeedChange{"A78PercentFaster", 24000, 13500},
                                           SpeedChange{"A78PercentSlower", 13500, 24000},
                                           SpeedChange{"FiveTimesFaster", 24000, 4800},
                                           SpeedChange{"FiveTimesSlower", 4800, 24000}),
                         [](const ::testing::TestParamInfo<SpeedChange>& info) { return std::string(info.param.name); });

TEST(TimingEstimate, FollowsASenderWhoSpeedsUp)
{
    std::vector<double> marks = fistMarks(24000, 0.1, 40, 5);
    const std::vector<double> faster = fistMarks(12000, 0.1, 40, 6);
    marks.insert(marks.end(), faster.begin(), faster.end());

    // After 40 marks at half the dit, the estimate must be within 1500 of 12000, which is 12.5%.
    EXPECT_NEAR(*heard(marks).dit(), 12000, 1500);
}

TEST(TimingEstimate, TellsDahsThatFollowARunOfDitsFromThem)
{
    // "5" then "0": five dits, then five dahs.
    const TimingEstimate estimate = heard({24000, 24000, 24000, 24000, 24000, 72000, 72000, 72000, 72000, 72000});

    // With no spread the tolerance is a single unit. The dahs must be recognised as dahs and not
    // pull the dit estimate upward.
    EXPECT_NEAR(*estimate.dit(), 24000, 1);
    EXPECT_NEAR(estimate.dah(), 72000, 1);
}

TEST(TimingEstimate, KnowsNothingAndDropsNothingBeforeTheFirstMark)
{
    // A default-constructed estimate has no dit, and it treats even a one-unit mark as not noise,
    // so nothing is dropped before the speed is known.
    const TimingEstimate estimate;

    EXPECT_FALSE(estimate.dit());
    EXPECT_FALSE(estimate.isNoise(1));
}

} // namespace
