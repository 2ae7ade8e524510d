#pragma once

#include "sequence/SequenceDecoder.h"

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
