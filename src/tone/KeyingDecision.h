#pragma once

#include "tone/ToneEdge.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class LevelTracker;

// Decides marks and spaces from the element filter's amplitude with hysteresis between the
// noise's and the signal's levels, and puts each change back to where the keying changed:
// through a sum of length L, a step's tone reaches fraction f of its amplitude f * L after it.
class KeyingDecision {
public:
    // Takes the amplitude at the sample index; gives the change it shows, if any.
    std::optional<ToneEdge> decide(std::int64_t index, double amplitude, const LevelTracker& levels, std::size_t filterLength);
    // Nothing can be heard at the sample index yet (no tone to listen to): no change lies there.
    void pass(std::int64_t index) { decidedUntil_ = index + 1; }
    bool mark() const { return mark_; }
    // Where the last change was put, or where the first sample was taken.
    std::int64_t lastChange() const { return lastChange_; }
    // No change decided from now on lies before this index.
    std::int64_t decidedUntil() const { return decidedUntil_; }

private:
    bool mark_ = false;
    std::int64_t lastChange_ = 0;
    std::int64_t decidedUntil_ = 0;
};
