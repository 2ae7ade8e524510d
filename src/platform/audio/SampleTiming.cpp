/*
 * Splits count into whole seconds and a remainder, so no product overflows.
 */
#include "platform/audio/SampleTiming.h"

std::int64_t samplesDuration(std::int64_t count, int sampleRate)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    return count / sampleRate * NanosecondsPerSecond + count % sampleRate * NanosecondsPerSecond / sampleRate;
}
