#pragma once

#include <vector>

// The changes of one line learned at a wake, from its level read then and the driver's count
// of its changes. A count that moved by more than the level shows means the line changed and
// changed back between wakes (a short pulse); every change is reported, in order.
class CountedLevelChanges {
public:
    CountedLevelChanges(bool level, int count);

    // The levels the line took since the last call, in order; the last is the level read now,
    // nothing when it has not changed. The count is read before the level, so a change between
    // the two reads shows in the level first: it is reported now and not again when the count
    // catches up.
    std::vector<bool> since(int count, bool level);
    // The level after the last change reported.
    bool level() const { return level_; }

private:
    bool level_;
    // The changes reported so far, as the driver counts them (modulo 2^32, as its counters wrap).
    unsigned reported_;
};
