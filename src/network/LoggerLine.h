#pragma once

#include <cstdint>
#include <deque>

class Clock;
class PortIo;

// One stretch of the key line: written as it starts and held until it ends.
struct LineStep {
    bool down = false;
    std::int64_t nanoseconds = 0;
    // A mark, or the lead of PTT before one, runs its whole length from its write, so a late
    // write never shortens it; a silence ends where the step before ended plus its length, so a
    // late wake-up is taken out of the silence rather than added to the message.
    bool fromWrite = false;
    // PTT goes up with this step's write (bit 1 of the data register).
    bool raisesPtt = false;
};

// The key line (D0) and PTT (D1) of the data register, keyed step by step at deadlines of the
// monotonic clock without ever holding the caller for longer than it asks: each wait is a sleep
// toward the next deadline that ends at a time the caller gives, so the event loop gets its turn
// between waits and an abort acts at once.
class LoggerLine {
public:
    // Longer than the event loop takes for a turn between two waits, as a rule.
    static constexpr std::int64_t EndMargin = 3'000'000;

    LoggerLine(PortIo& port, Clock& clock, const int& portData);

    // Silences count from now on: the line has been at rest.
    void restart();
    void append(const LineStep& step) { steps_.push_back(step); }
    bool hasSteps() const { return !steps_.empty(); }
    // Writes each step whose turn has come, then sleeps toward the end of the current step, but
    // not beyond latest, unless it ends less than EndMargin after that: then it is waited out
    // whole, so that a key change never waits for the caller's next turn. Writes what fell due.
    void advance(std::int64_t latest);
    // True when every step has been written and the last has run its length.
    bool atRest();
    // When the last step written ends.
    std::int64_t restEnds() const { return deadline_; }

    bool pttUp() const { return ptt_; }
    // Writes the line with PTT up or down, when that changes it.
    void setPtt(bool up);
    // Drops the steps not yet written; the caller puts the line up (the Stop handler does).
    void forget();

private:
    void takeDueSteps();
    void write();

    PortIo& port_;
    Clock& clock_;
    const int& portData_;
    std::deque<LineStep> steps_;
    std::int64_t deadline_ = 0;
    bool down_ = false;
    bool ptt_ = false;
};
