#pragma once

#include "KeyChange.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// One element of a text as the keyer times it: the mark, and the silence after it up to the
// next mark (the element gap, and after a character's last element the rest of the letter or
// word space).
struct TimedElement {
    std::int64_t mark;
    std::int64_t silenceAfter;
    bool startsCharacter;
};

// How late one mark's key changes came against the deadlines the keyer set them: the key-down is
// due the silence after the previous mark's deadline for its key-up, the key-up the mark's length
// after the key-down as it was written. Where the key changes do not match the elements, nothing
// is scored.
struct MarkLate {
    std::int64_t due; // the deadline of the change that was later
    std::int64_t late;
    // The later change was the key-down of a character's first mark: the keying thread may have
    // been on time and the character handed over late by the window's thread.
    bool characterStart;
};

// The lateness of each mark; of the first only its key-up's, its key-down following the start of
// the text, which no deadline sets.
inline std::vector<MarkLate> markLateness(const std::vector<KeyChange>& changes, const std::vector<TimedElement>& elements)
{
    std::vector<MarkLate> lateness;
    if (changes.size() != 2 * elements.size())
        return lateness;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::int64_t down = changes[2 * i].nanoseconds;
        const std::int64_t up = changes[2 * i + 1].nanoseconds;
        const std::int64_t upDue = down + elements[i].mark;
        MarkLate mark{upDue, up - upDue, false};
        if (i > 0) {
            const std::int64_t downDue = changes[2 * i - 2].nanoseconds + elements[i - 1].mark + elements[i - 1].silenceAfter;
            if (down - downDue > mark.late)
                mark = MarkLate{downDue, down - downDue, elements[i].startsCharacter};
        }
        lateness.push_back(mark);
    }
    return lateness;
}
