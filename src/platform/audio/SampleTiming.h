#pragma once

#include <cstdint>

// The sample rates Velkor hears Morse at.
constexpr int LowestSampleRate = 8000;
constexpr int HighestSampleRate = 48000;

// How long count samples last at the rate, in nanoseconds, exact to the nanosecond below and
// without overflow for centuries of samples.
std::int64_t samplesDuration(std::int64_t count, int sampleRate);
