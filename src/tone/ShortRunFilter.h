#pragma once

#include "tone/ToneEdge.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Drops marks and spaces too short to be keying (a burst of noise, a dip in a fading mark) by
// dropping the two changes that bound them; a change is held back until nothing later can
// drop it.
class ShortRunFilter {
public:
    // Takes the next change, the shortest run kept being this many samples.
    void add(const ToneEdge& change, std::int64_t shortest);
    // Hands over, in order, the changes held that no change at or after decided can drop.
    void release(std::int64_t decided, std::int64_t shortest, std::vector<ToneEdge>& out);
    // The first change held back, if any.
    std::optional<std::int64_t> firstHeld() const;

private:
    std::deque<ToneEdge> held_;
};
