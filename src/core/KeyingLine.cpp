#include "core/KeyingLine.h"

#include "platform/port/common/PortIo.h"
#include "platform/system/Clock.h"

#include <limits>

void KeyingLine::write(const KeyAction& action)
{
    port_.Out32(action.address, action.value);
    constexpr std::int64_t Latest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t from = action.holdFromWrite ? clock_.monotonicNanoseconds() : deadline_;
    // A time beyond the clock's range is held at its end rather than wrapped into the past.
    deadline_ = from > Latest - action.holdNanoseconds ? Latest : from + action.holdNanoseconds;
}
