#pragma once

#include "platform/port/virtual/VirtualPort.h"

#include <cstdint>
#include <deque>
#include <vector>

// One change of the key line: the time it happened and the level it went to.
struct KeyChange {
    std::int64_t nanoseconds;
    bool down;
};

// The changes of the key line (D0) among the port's writes made from the time given: a keyer
// also writes the line at the level it already has.
inline std::vector<KeyChange> keyChangesOf(const std::deque<PortWrite>& writes, std::int64_t from = 0)
{
    std::vector<KeyChange> changes;
    bool down = false;
    for (const PortWrite& write : writes) {
        const bool writtenDown = (write.value & 1) != 0;
        if (write.nanoseconds >= from && writtenDown != down)
            changes.push_back({write.nanoseconds, writtenDown});
        down = writtenDown;
    }
    return changes;
}
