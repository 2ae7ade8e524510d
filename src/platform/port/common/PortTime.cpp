/*
 * Sleeps until an absolute monotonic deadline by splitting the nanoseconds into a timespec, and
 * sleeps again whenever a signal interrupts it.
 */
#include "platform/port/common/PortTime.h"

#include <cerrno>
#include <chrono>
#include <time.h>

void sleepUntilSteady(std::int64_t deadline)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    const timespec wakeAt{static_cast<time_t>(deadline / NanosecondsPerSecond),
                          static_cast<long>(deadline % NanosecondsPerSecond)};
    // steady_clock is CLOCK_MONOTONIC on Linux.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wakeAt, nullptr) == EINTR) {
    }
}
