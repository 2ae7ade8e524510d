#include "sequence/UnitFit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double ClearlyHeard = 100;

// "paris " keyed at a unit, in runs: marks and the gaps after them.
void keyParis(std::deque<TimedRun>& runs, double unit, double markEvidence = ClearlyHeard)
{
    const int paris[][2] = {{1, 1}, {3, 1}, {3, 1}, {1, 3}, {1, 1}, {3, 3}, {1, 1}, {3, 1}, {1, 3}, {1, 1}, {1, 3}, {1, 1}, {1, 1}, {1, 7}};
    for (const auto& [mark, gap] : paris) {
        runs.push_back({true, mark * unit, markEvidence});
        runs.push_back({false, gap * unit, 0});
    }
}

TEST(UnitFit, FindsTheUnitOfTheRunsWhateverItWas)
{
    const UnitFit fit(4, 50);
    for (const double unit : {5.0, 15.0, 45.0}) {
        std::deque<TimedRun> runs;
        keyParis(runs, unit);
        EXPECT_NEAR(*fit.unit(runs), unit, unit * 0.03) << unit;
    }
}

// 18 WPM, then 32: the new unit as soon as a word has been keyed at it.
TEST(UnitFit, FollowsASpeedJumpWithinAWord)
{
    const UnitFit fit(4, 50);
    std::deque<TimedRun> runs;
    keyParis(runs, 16.7);
    keyParis(runs, 9.4);
    EXPECT_NEAR(*fit.unit(runs), 9.4, 0.3);
}

// Marks read in noise, short and weakly heard, teach nothing: the unit stays that of the signal.
TEST(UnitFit, LeavesOutMarksNotClearlyHeard)
{
    const UnitFit fit(4, 50);
    std::deque<TimedRun> runs;
    keyParis(runs, 15);
    for (int flicker = 0; flicker < 30; ++flicker)
        runs.push_back({flicker % 2 == 0, 4, 3});
    EXPECT_NEAR(*fit.unit(runs), 15, 0.5);
}

TEST(UnitFit, TellsNothingFromTooFewRuns)
{
    const UnitFit fit(4, 50);
    std::deque<TimedRun> runs{{true, 15, ClearlyHeard}, {false, 15, 0}, {true, 45, ClearlyHeard}};
    EXPECT_FALSE(fit.unit(runs));
}

} // namespace
