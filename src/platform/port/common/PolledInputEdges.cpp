/*
 * Polls the line. Each pass reads it, returns a change stamped with the time of that read, and
 * otherwise sleeps at most one poll period before reading again.
 */
#include "platform/port/common/PolledInputEdges.h"

#include <algorithm>
#include <utility>

PolledInputEdges::PolledInputEdges(std::function<bool()> readMark, NanosecondClock clock, NanosecondSleep sleep)
    : readMark_(std::move(readMark)), clock_(std::move(clock)), sleep_(std::move(sleep)), startLevel_(readMark_()),
      level_(startLevel_)
{
}

std::optional<InputEdge> PolledInputEdges::nextEdge(std::int64_t deadline)
{
    for (;;) {
        const bool mark = readMark_();
        const std::int64_t now = clock_();
        if (mark != level_) {
            level_ = mark;
            return InputEdge{now, mark};
        }
        if (now >= deadline)
            return std::nullopt;
        // The sleep never runs past the deadline: with 300000 ns left it sleeps 300000 ns, not the
        // full 1000000.
        sleep_(std::min(deadline, now + PollNanoseconds));
    }
}
