/*
 * Checks PolledInputEdges against a line and a clock the test drives. The watch's read, clock and
 * sleep callbacks all work on PolledLine, and each sleep jumps the clock straight to its deadline,
 * so the test sees where the watch slept and what each read returned.
 */
#include "platform/port/common/PolledInputEdges.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A line that changes at set times, read on a clock the test keeps; each sleep is noted.
struct PolledLine {
    std::int64_t now = 0;
    std::vector<std::int64_t> changes; // the line starts at space and flips at each
    std::vector<std::int64_t> sleeps;

    PolledInputEdges watch()
    {
        return PolledInputEdges(
            [this] {
                // The level is space flipped once for each change stamped at or before now, so an
                // even count of passed changes reads as space.
                bool mark = false;
                for (const std::int64_t change : changes)
                    mark = change <= now ? !mark : mark;
                return mark;
            },
            [this] { return now; },
            [this](std::int64_t deadline) {
                sleeps.push_back(deadline);
                now = deadline;
            });
    }
};

constexpr std::int64_t Poll = PolledInputEdges::PollNanoseconds;

TEST(PolledInputEdges, StampsEachChangeAtTheReadThatSawItSleepingAPollBetweenReads)
{
    PolledLine line;
    // As the checks below require, the first three changes fall after the read at 2 * Poll and
    // before the one at 3 * Poll. That read sees an odd count, a mark, and never the space
    // between.
    line.changes = {2'500'000, 2'700'000, 2'900'000, 6'000'000};
    PolledInputEdges watch = line.watch();
    EXPECT_FALSE(watch.startLevel());

    const std::optional<InputEdge> first = watch.nextEdge(10 * Poll);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->nanoseconds, 3 * Poll) << "seen at the first read after it";
    EXPECT_TRUE(first->mark) << "the pulse between two reads is not seen";
    EXPECT_EQ(line.sleeps, (std::vector<std::int64_t>{Poll, 2 * Poll, 3 * Poll}));

    const std::optional<InputEdge> second = watch.nextEdge(10 * Poll);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->nanoseconds, 6 * Poll);
    EXPECT_FALSE(second->mark);
}

TEST(PolledInputEdges, ADeadlineWithoutAChangeGivesNothingAtTheDeadline)
{
    PolledLine line;
    PolledInputEdges watch = line.watch();

    EXPECT_EQ(watch.nextEdge(Poll / 2), std::nullopt);
    EXPECT_EQ(line.now, Poll / 2) << "slept to the deadline, not a whole poll";
    line.sleeps.clear();
    // The clock already stands at Poll / 2, past this deadline.
    EXPECT_EQ(watch.nextEdge(0), std::nullopt) << "a passed deadline: one read, no sleep";
    EXPECT_TRUE(line.sleeps.empty());
}

} // namespace
