#pragma once

#include <QString>

struct CodesPart;
struct CodesPart;

// The built-in table through which received characters are decoded, by their number of
// elements and their pattern read as a binary number (dit 0, dah 1, first element highest).

// Sets the six level strings; level n holds the 2^n characters of n-element patterns in value order.
void FillDecodeLevels(CodesPart& codes);
// Fills DecodeTable from the level strings, letters in lower case.
void BuildDecodeTable(CodesPart& codes);
// The text of a received character: the cell for fewer than 9 elements, "###" for 9 or more,
// "**" for an empty cell.
QString DecodeLookup(const CodesPart& codes, int elementCount, int value);
