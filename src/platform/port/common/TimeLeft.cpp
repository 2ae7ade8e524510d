/*
 * Turns a monotonic deadline into the relative timeout a wait needs, clamped so that a deadline
 * already passed gives a zero timeout.
 */
#include "platform/port/common/TimeLeft.h"

#include "platform/port/common/PortTime.h"

#include <algorithm>

timespec timeLeftUntil(std::int64_t deadline)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    const std::int64_t left = std::max<std::int64_t>(0, deadline - steadyNanoseconds());
    return timespec{static_cast<time_t>(left / NanosecondsPerSecond), static_cast<long>(left % NanosecondsPerSecond)};
}
