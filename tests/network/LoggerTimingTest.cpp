#include "network/LoggerTiming.h"

#include <gtest/gtest.h>

namespace {

struct TimingCase {
    const char* name;
    int wpm;
    int weighting;
    std::int64_t dit;        // ns
    std::int64_t elementGap; // ns
};

class LoggerTimingAt : public ::testing::TestWithParam<TimingCase> {};

// The lengths measured of the reference keying daemon at these settings, to within its
// scheduling: 10 WPM with weighting 50 keyed dits of 192-200 ms and element gaps of 29-38 ms,
// with weighting -50 dits of 48-56 ms and gaps of 212-224 ms; letter silences stayed 3 units.
TEST_P(LoggerTimingAt, KeysTheUnitOfItsSpeedWithTheWeightingMovingTimeIntoTheMarks)
{
    const TimingCase& c = GetParam();
    const LoggerTiming timing = LoggerTiming::atWpm(c.wpm, c.weighting);
    EXPECT_EQ(timing.dit(), c.dit);
    EXPECT_EQ(timing.dah(), 3 * c.dit);
    EXPECT_EQ(timing.elementGap(), c.elementGap);
    EXPECT_EQ(timing.elementGap() + timing.letterRest(), LoggerTiming::LetterUnits * timing.unit)
        << "the silence between characters keeps its length";
    EXPECT_EQ(timing.wordSpace(), 4 * timing.unit);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, LoggerTimingAt,
    ::testing::Values(TimingCase{"Wpm26", 26, 0, 46'153'846, 46'153'846},
                      TimingCase{"Wpm28", 28, 0, 42'857'142, 42'857'142},
                      TimingCase{"Wpm55", 55, 0, 21'818'181, 21'818'181},
                      TimingCase{"Wpm10Heaviest", 10, 50, 192'000'000, 28'363'637},
                      TimingCase{"Wpm10Lightest", 10, -50, 48'000'000, 211'636'363},
                      TimingCase{"Wpm10Weighted25", 10, 25, 156'000'000, 74'181'819}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

} // namespace
