#include "platform/port/serial/CountedLevelChanges.h"

CountedLevelChanges::CountedLevelChanges(bool level, int count) : level_(level), reported_(static_cast<unsigned>(count))
{
}

std::vector<bool> CountedLevelChanges::since(int count, bool level)
{
    int unreported = static_cast<int>(static_cast<unsigned>(count) - reported_);
    if (unreported < 0) {
        // A driver that counts two quick changes as one has fallen behind what the levels
        // showed; its count holds from here.
        reported_ = static_cast<unsigned>(count);
        unreported = 0;
    }
    const bool levelMoved = level != level_;
    const int changes = unreported + ((unreported % 2 == 1) != levelMoved ? 1 : 0);
    std::vector<bool> levels;
    for (int change = 0; change < changes; ++change) {
        level_ = !level_;
        levels.push_back(level_);
    }
    reported_ += static_cast<unsigned>(changes);
    return levels;
}
