#pragma once

#include <cstdint>
#include <time.h>

// The time from now until the deadline on the monotonic clock (ns), none once it has passed:
// the timeout of a wait that must end at the deadline.
timespec timeLeftUntil(std::int64_t deadline);
