#pragma once

#include <QString>
#include <cstdint>

// Clock services: the seconds timer, the time of day, the date and the monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions. Cheap enough to be read again and again while
    // the keyer measures Rate.
    virtual double secondsSinceMidnight() = 0;
    // The time of day as hh:mm:ss (24 hours).
    virtual QString timeOfDay() = 0;
    // The date as mm-dd-yyyy.
    virtual QString date() = 0;
    // The monotonic clock in nanoseconds from an arbitrary start: keying and reading measure
    // every span of time on it, so that no count depends on how fast the machine ran.
    virtual std::int64_t monotonicNanoseconds() = 0;
    // Returns once the monotonic clock has reached the deadline; at once when it has passed.
    virtual void sleepUntil(std::int64_t deadline) = 0;
    // Sleeps until about the time given, without the last fraction spent watching the clock that
    // makes sleepUntil exact: for a wait that only hands the thread back, not a key change.
    virtual void doze(std::int64_t until) = 0;
};
