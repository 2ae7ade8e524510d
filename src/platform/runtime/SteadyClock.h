#pragma once

#include <cstdint>

// The monotonic clock (CLOCK_MONOTONIC) in nanoseconds: what every stamp and deadline is on.
std::int64_t steadyNanoseconds();
