#pragma once

#include "sequence/SequenceDecoder.h"
#include "tone/ToneDetector.h"

#include <QString>
#include <map>
#include <vector>

// The letters and digits as the tone generator keys them, for the decoder's tree and for
// spelling what it reads.
class KeyedAlphabet {
public:
    KeyedAlphabet();
    const MorseCodeTree& tree() const { return tree_; }
    // The characters as text, a blank for each word space; "*" for a code the alphabet lacks.
    QString spelled(const std::vector<DecodedCharacter>& decoded) const;

private:
    std::vector<MorseCode> codes_;
    std::map<int, QChar> characters_;
    MorseCodeTree tree_;
};

// What the decoder reads from audio through the tone detector's evidence, handed over 20 ms at
// a time, the signal ended at the end of the samples.
std::vector<DecodedCharacter> readSamples(const MorseCodeTree& tree, const std::vector<float>& samples, int sampleRate,
                                          std::optional<double> pitchHz = std::nullopt);
