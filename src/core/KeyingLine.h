#pragma once

#include "core/KeyAction.h"

#include <cstdint>

class Clock;
class PortIo;

// The key line's deadlines. Each write is due at the deadline the one before it set; a late
// wake-up is taken out of the silence that follows, never out of a mark. The silence after the
// last write stays pending and is waited out before the next.
class KeyingLine {
public:
    KeyingLine(PortIo& port, Clock& clock) : port_(port), clock_(clock) {}

    // When the next write is due, on the monotonic clock.
    std::int64_t due() const { return deadline_; }
    // Writes the action's value now and moves the deadline on past its hold.
    void write(const KeyAction& action);

private:
    PortIo& port_;
    Clock& clock_;
    std::int64_t deadline_ = 0;
};
