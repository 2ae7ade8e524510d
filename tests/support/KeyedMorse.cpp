#include "KeyedMorse.h"

std::string keyedMorse(const std::deque<PortWrite>& writes, long long unitPasses, std::size_t fromWrite)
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
            // CountDown of n passes reads the timer n + 1 times.
            const std::int64_t length = write.nanoseconds - downAt;
            morse += length == unitPasses + 1 ? '.' : length == 3 * unitPasses + 1 ? '-' : '?';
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
