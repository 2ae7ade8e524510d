#pragma once

#include "sequence/SequenceDecoder.h"
#include "tone/ToneDetector.h"

#include <algorithm>
#include <optional>
#include <vector>

// What the sequence decoder reads from audio through the tone detector's evidence (searching for
// the pitch, or at the one given), handed over 20 ms at a time as a capture does, the signal
// ended at the end of the samples.
inline std::vector<DecodedCharacter> decodedAudio(const MorseCodeTree& tree, const std::vector<float>& samples,
                                                  int sampleRate, std::optional<double> pitchHz = std::nullopt)
{
    ToneDetector detector({sampleRate, pitchHz});
    SequenceDecoder decoder(tree, sampleRate);
    const auto block = static_cast<std::size_t>(sampleRate / 50);
    std::vector<ToneEdge> edges;
    std::vector<ToneFrame> frames;
    std::vector<DecodedCharacter> decoded;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        detector.analyse(samples.data() + at, std::min(block, samples.size() - at), edges, &frames);
        for (const ToneFrame& frame : frames)
            decoder.add(frame, decoded);
        frames.clear();
        edges.clear();
    }
    decoder.finish(decoded);
    return decoded;
}
