#pragma once

#include "platform/port/common/DeviceFailureReport.h"
#include "platform/port/gpio/GpioCalls.h"
#include "platform/port/common/InputEdges.h"

#include <QString>

// The input line of a GPIO chip watched through the kernel's line events, each stamped by the
// kernel as it happened. With a debounce time, changes less than that apart are one burst: a
// burst that ends at the level it started from is a bounce and is dropped; one that ends at the
// other level is reported with its first stamp, once the line has held for the debounce time.
// The watch waits on the line's events until each deadline: no thread, no sampling.
class GpioInputEdges : public InputEdges {
public:
    // Takes over the input line, already watched, and reads its level; gives it back as a plain
    // input when the watch ends. The calls outlive the watch. A failed call is said on the sink,
    // naming the line, and raised; the watch says it through a report of its own, since it runs
    // on the reader's thread while the keying thread reports the port's failures.
    GpioInputEdges(GpioCalls& calls, bool activeLow, std::int64_t debounceNanoseconds, LineSink sayOnStandardError,
                   QString lineName);
    ~GpioInputEdges() override;
    GpioInputEdges(const GpioInputEdges&) = delete;
    GpioInputEdges& operator=(const GpioInputEdges&) = delete;

    bool startLevel() const override { return startLevel_; }
    std::optional<InputEdge> nextEdge(std::int64_t deadline) override;

private:
    // Changes of the line less than the debounce time apart.
    struct Burst {
        std::int64_t first;
        std::int64_t last;
        bool level; // after the last change
    };

    // The event read but left for after a burst, or else the kernel's next event, waiting for
    // it until the deadline.
    std::optional<InputEdge> nextEvent(std::int64_t deadline);
    InputEdge taken(const InputEdge& edge);
    [[noreturn]] void fail(int errnoValue);

    GpioCalls& calls_;
    bool activeLow_;
    std::int64_t debounce_;
    DeviceFailureReport report_;
    QString lineName_;
    bool startLevel_ = false;
    bool level_ = false; // of the last change reported
    std::optional<Burst> burst_; // not yet held for the debounce time
    std::optional<InputEdge> unread_;
};
