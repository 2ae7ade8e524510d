#include "platform/audio/SampleTiming.h"

#include <chrono>

std::int64_t samplesDuration(std::int64_t count, int sampleRate)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    return count / sampleRate * NanosecondsPerSecond + count % sampleRate * NanosecondsPerSecond / sampleRate;
}

std::int64_t monotonicNow()
{
    // steady_clock is CLOCK_MONOTONIC on Linux.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
