/*
 * Links the decode table and the sequence decoder: the tree holds each code whose cell has no '*',
 * and decoded codes are spelled back through the same table.
 */
#include "reader/SequenceCodes.h"

#include "codes/DecodeTable.h"
#include "core/RecordParts.h"

#include <vector>

MorseCodeTree decodeTableTree(const CodesPart& codes)
{
    std::vector<MorseCode> characters;
    for (int elements = 1; elements <= MorseCodeTree::DeepestLevel; ++elements)
        for (int value = 0; value < (1 << elements); ++value)
            if (!DecodeLookup(codes, elements, value).contains(QLatin1Char('*')))
                characters.push_back({elements, value});
    return MorseCodeTree(characters);
}

QString decodedText(const CodesPart& codes, const DecodedCharacter& character)
{
    return DecodeLookup(codes, character.code.elements, character.code.value);
}
