#pragma once

#include "platform/system/Clock.h"

#include <ctime>

// The computer's clock in local time.
class SystemClock : public Clock {
public:
    // One clock read and a cached offset from UTC: Set Timing reads it about a million times a second.
    double secondsSinceMidnight() override;
    QString timeOfDay() override;
    QString date() override;
    std::int64_t monotonicNanoseconds() override;
    void sleepUntil(std::int64_t deadline) override;
    void doze(std::int64_t until) override;

private:
    // Looks the local offset up again, keeping it until the next whole local hour,
    // when a change to or from summer time may take effect.
    void refreshLocalOffset(std::time_t now);

    long localOffsetSeconds_ = 0;
    std::time_t offsetValidUntil_ = 0;
};
