/*
 * Reads the kernel's line events one at a time and folds them into a debounce state. A pending
 * burst gathers changes until no event arrives within the debounce time after its last one; the
 * burst is then reported or dropped. An event that shows the burst has settled is kept in unread_
 * and handed back by nextEvent on the next pass. level_ holds the last level reported, so a burst
 * that returns to it vanishes.
 */
#include "platform/port/gpio/GpioInputEdges.h"

#include <algorithm>
#include <utility>

GpioInputEdges::GpioInputEdges(GpioCalls& calls, bool activeLow, std::int64_t debounceNanoseconds,
                               LineSink sayOnStandardError, QString lineName)
    : calls_(calls), activeLow_(activeLow), debounce_(debounceNanoseconds), report_(std::move(sayOnStandardError)),
      lineName_(std::move(lineName))
{
    if (const int error = calls_.readInputLine(startLevel_)) {
        calls_.unwatchInputLine(activeLow_);
        fail(error);
    }
    level_ = startLevel_;
}

GpioInputEdges::~GpioInputEdges()
{
    // A line that cannot be given back fails the next Inp32, which says why.
    calls_.unwatchInputLine(activeLow_);
}

std::optional<InputEdge> GpioInputEdges::nextEdge(std::int64_t deadline)
{
    for (;;) {
        // The wait stops at the deadline, or earlier when the burst would settle. For example,
        // with last at 1000 ns and a debounce of 500 ns, it stops at 1500 ns.
        const std::int64_t settles = burst_ ? burst_->last + debounce_ : deadline;
        const std::int64_t waitUntil = std::min(deadline, settles);
        const std::optional<InputEdge> event = nextEvent(waitUntil);
        // An event read late may come after the burst had settled.
        if (burst_ && (event ? event->nanoseconds >= settles : waitUntil == settles)) {
            // The event that revealed the settling belongs after the burst, so it is kept for the
            // next pass.
            unread_ = event;
            const Burst burst = *std::exchange(burst_, std::nullopt);
            if (burst.level != level_)
                return taken(InputEdge{burst.first, burst.level});
            continue;
        }
        if (!event)
            return std::nullopt;
        // Changes too close together for the kernel to read the line between repeat a level.
        if (event->mark == (burst_ ? burst_->level : level_))
            continue;
        if (debounce_ == 0)
            return taken(*event);
        const std::int64_t first = burst_ ? burst_->first : event->nanoseconds;
        burst_ = Burst{first, event->nanoseconds, event->mark};
    }
}

std::optional<InputEdge> GpioInputEdges::nextEvent(std::int64_t deadline)
{
    if (unread_)
        return std::exchange(unread_, std::nullopt);
    bool ready = false;
    if (const int error = calls_.waitInputChange(deadline, ready))
        fail(error);
    if (!ready)
        return std::nullopt;
    InputEdge event{};
    if (const int error = calls_.readInputChange(event))
        fail(error);
    return event;
}

InputEdge GpioInputEdges::taken(const InputEdge& edge)
{
    level_ = edge.mark;
    return edge;
}

void GpioInputEdges::fail(int errnoValue)
{
    report_.raise(QStringLiteral("cannot read %1").arg(lineName_), errnoValue);
}
