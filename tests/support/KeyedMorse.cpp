/*
 * Walks the writes from fromWrite onward and times each stretch with bit 0 set against the unit.
 */
#include "KeyedMorse.h"

std::string keyedMorse(const std::deque<PortWrite>& writes, std::int64_t unitNanoseconds, std::size_t fromWrite)
{
    std::string morse;
    bool down = false;
    bool afterElement = false;
    std::int64_t downAt = 0;
    for (std::size_t i = fromWrite; i < writes.size(); ++i) {
        const PortWrite& write = writes[i];
        if (write.value & 1) {
            if (!down)
                downAt = write.nanoseconds;
            down = true;
            continue;
        }
        if (down) {
            const std::int64_t length = write.nanoseconds - downAt;
            // Only exact lengths count: with a 60 ms unit, 60 ms gives '.', 180 ms gives '-', and
            // 61 ms gives '?'.
            morse += length == unitNanoseconds ? '.' : length == 3 * unitNanoseconds ? '-' : '?';
            down = false;
            afterElement = true;
        } else if (afterElement) {
            morse += ' ';
            afterElement = false;
        } else {
            morse += '_';
        }
    }
    return morse;
}
