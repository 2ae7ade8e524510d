#pragma once

#include "sequence/MorseCodeTree.h"
#include "sequence/SequenceDecoder.h"

#include <QString>

struct CodesPart;

// The decode table as the sequence decoder's tree: every code of one to six elements whose cell
// holds a character.
MorseCodeTree decodeTableTree(const CodesPart& codes);
// A character the sequence decoder read, as the decode table spells it.
QString decodedText(const CodesPart& codes, const DecodedCharacter& character);
