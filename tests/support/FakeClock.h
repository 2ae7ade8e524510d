#pragma once

#include "platform/system/Clock.h"

#include <QString>
#include <cmath>
#include <cstdint>

// A clock the test sets. Time is kept in whole microseconds so that stepping never drifts
// across a whole second; it wraps at midnight like the real seconds timer.
class FakeClock : public Clock {
public:
    void setSeconds(double seconds) { microseconds_ = toMicroseconds(seconds); }
    // Every read of the seconds timer moves the time on by this much afterwards.
    void advanceOnEveryRead(double seconds) { stepMicroseconds_ = toMicroseconds(seconds); }

    double secondsSinceMidnight() override
    {
        ++secondsReads;
        const double now = static_cast<double>(microseconds_) / 1e6;
        microseconds_ = (microseconds_ + stepMicroseconds_) % MicrosecondsPerDay;
        return now;
    }
    QString timeOfDay() override { return timeText; }
    QString date() override { return dateText; }
    std::int64_t monotonicNanoseconds() override { return nanoseconds; }
    // A sleep takes no time: the clock is set to the deadline.
    void sleepUntil(std::int64_t deadline) override
    {
        ++sleeps;
        if (deadline > nanoseconds)
            nanoseconds = deadline;
    }

    // A doze takes no time either.
    void doze(std::int64_t until) override { sleepUntil(until); }

    long long secondsReads = 0;
    // The monotonic clock; a test or a fake port moves it on.
    std::int64_t nanoseconds = 0;
    long long sleeps = 0;
    QString timeText = QStringLiteral("09:05:07");
    QString dateText = QStringLiteral("12-25-2003");

private:
    static constexpr std::int64_t MicrosecondsPerDay = 86'400'000'000;
    static std::int64_t toMicroseconds(double seconds) { return std::llround(seconds * 1e6); }

    std::int64_t microseconds_ = 0;
    std::int64_t stepMicroseconds_ = 0;
};
