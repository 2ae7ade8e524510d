#pragma once

#include "platform/runtime/SteadyClock.h"

#include <cstdint>
#include <functional>

// Monotonic time in nanoseconds.
using NanosecondClock = std::function<std::int64_t()>;

// Returns once the monotonic clock has reached the deadline.
using NanosecondSleep = std::function<void(std::int64_t deadline)>;
void sleepUntilSteady(std::int64_t deadline);
