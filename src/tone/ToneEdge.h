#pragma once

#include <cstdint>

// A change of the keying heard in the audio: the sample at which the tone began (mark) or
// ended, counted from the first sample analysed.
struct ToneEdge {
    std::int64_t sample;
    bool mark;
};
