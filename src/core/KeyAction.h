#pragma once

#include <cstdint>
#include <vector>

// One write to a data register and the time it holds the line. The write is due at the line's
// deadline; the next deadline is `holdNanoseconds` after this one, or after the write itself when
// `holdFromWrite` (a mark runs its full length from when the key actually went down). A write
// `dueAtOnce` is made as soon as its turn comes, without waiting out the silence before it: a
// straight key answers at once.
struct KeyAction {
    std::int16_t address = 0;
    std::int16_t value = 0;
    std::int64_t holdNanoseconds = 0;
    bool holdFromWrite = false;
    bool dueAtOnce = false;
};

// What one turn of a source keys: a character, a word gap, a PARIS word with its gap, a typed
// key. Stop lets the step being keyed end before the line goes up.
using KeyingStep = std::vector<KeyAction>;
