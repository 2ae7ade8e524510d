/*
 * Feeds tone changes to ShortRunFilter one at a time, with a shortest run of 10 samples. After
 * each change it releases whatever is decided up to that change's sample, then flushes everything
 * at sample 1000. The released changes are compared with the ones expected to survive. A last test
 * shows that a change is held back until no later change could still drop it.
 */
#include "tone/ShortRunFilter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Shortest = 10;

struct Runs {
    const char* name;
    std::vector<ToneEdge> changes;
    std::vector<ToneEdge> kept;
};

class ShortRuns : public testing::TestWithParam<Runs> {};

TEST_P(ShortRuns, AreDroppedWithTheChangesThatBoundThem)
{
    ShortRunFilter filter;
    std::vector<ToneEdge> released;
    for (const ToneEdge& change : GetParam().changes) {
        filter.add(change, Shortest);
        filter.release(change.sample, Shortest, released);
    }
    filter.release(1000, Shortest, released);
    ASSERT_EQ(released.size(), GetParam().kept.size());
    for (std::size_t at = 0; at < released.size(); ++at) {
        EXPECT_EQ(released[at].sample, GetParam().kept[at].sample) << "change " << at;
        EXPECT_EQ(released[at].mark, GetParam().kept[at].mark) << "change " << at;
    }
}

// A mark or gap of exactly 10 samples is kept. In AShortMarkIsDropped the mark from 100 to 105
// lasts 5 samples, so both of its edges go. In AShortGapJoinsTheMarks the gap from 200 to 209
// lasts 9 samples, so the fall and rise around it are removed.
INSTANTIATE_TEST_SUITE_P(
    Changes, ShortRuns,
    testing::Values(Runs{"MarksAsLongAsTheShortestAreKept", {{100, true}, {110, false}, {120, true}, {200, false}},
                         {{100, true}, {110, false}, {120, true}, {200, false}}},
                    Runs{"AShortMarkIsDropped", {{100, true}, {105, false}, {200, true}, {300, false}}, {{200, true}, {300, false}}},
                    Runs{"AShortGapJoinsTheMarks", {{100, true}, {200, false}, {209, true}, {300, false}}, {{100, true}, {300, false}}},
                    Runs{"AMarkAndGapBothShortAreDropped", {{100, true}, {104, false}, {108, true}, {112, false}}, {}}),
    [](const testing::TestParamInfo<Runs>& info) { return std::string(info.param.name); });

TEST(ShortRunFilter, HoldsAChangeUntilNoLaterOneCanDropIt)
{
    ShortRunFilter filter;
    std::vector<ToneEdge> released;
    filter.add({100, true}, Shortest);
    // At sample 109 a fall could still arrive less than 10 samples after the rise at 100 and drop
    // it, so the rise stays held. firstHeld reports the earliest held sample.
    filter.release(109, Shortest, released);
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(filter.firstHeld(), 100);

    filter.release(110, Shortest, released);
    ASSERT_EQ(released.size(), 1U);
    EXPECT_EQ(released.front().sample, 100);
    EXPECT_FALSE(filter.firstHeld());
}

} // namespace
