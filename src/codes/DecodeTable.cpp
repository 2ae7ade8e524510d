/*
 * Builds and reads the decode table, indexed by element count and by the pattern's value, with dit
 * 0, dah 1 and the first element highest. The level strings must be filled before the table is
 * built. Building overwrites the records' LoopIndex and ParsePos counters and lowers the case of
 * the level strings in place.
 */
#include "codes/DecodeTable.h"

#include "core/RecordParts.h"

namespace {

constexpr int DeepestLevel = 6;
// Counts 7 and 8 are looked up but never filled here; only levels 1 to 6 are.
constexpr int FirstUndecodedCount = 9;
// The double quote has no place in the level strings; its pattern is .-..-.
constexpr int DoubleQuoteCount = 6;
// .-..-. read as 010010 gives 16 + 2 = 18.
constexpr int DoubleQuoteValue = 18;

} // namespace

void FillDecodeLevels(CodesPart& codes)
{
    codes.DecodeLevels[1] = QStringLiteral("ET");
    codes.DecodeLevels[2] = QStringLiteral("IANM");
    codes.DecodeLevels[3] = QStringLiteral("SURWDKGO");
    codes.DecodeLevels[4] = QStringLiteral("HVFULAPJBXCYZQOC");
    codes.DecodeLevels[5] = QStringLiteral("54*3E**2**+**A*16=/***(*7**N8*90");
    codes.DecodeLevels[6] = QStringLiteral("************?!****'**.********'**-***********)*****,****:*******");
}

void BuildDecodeTable(CodesPart& codes)
{
    // The codes' loop counters carry the level and the position, as in the parser.
    for (codes.LoopIndex = 1; codes.LoopIndex <= DeepestLevel; ++codes.LoopIndex) {
        QString& level = codes.DecodeLevels.at(static_cast<std::size_t>(codes.LoopIndex));
        level = level.toLower();
        auto& cells = codes.DecodeTable.at(static_cast<std::size_t>(codes.LoopIndex));
        for (codes.ParsePos = 1; codes.ParsePos <= level.size(); ++codes.ParsePos)
            cells.at(static_cast<std::size_t>(codes.ParsePos - 1)) = level.at(codes.ParsePos - 1);
    }
    // Written after the level cells, so it replaces whatever level 6 put at cell 18.
    codes.DecodeTable[DoubleQuoteCount][DoubleQuoteValue] = QStringLiteral("\"");
}

QString DecodeLookup(const CodesPart& codes, int elementCount, int value)
{
    const QString text = elementCount < FirstUndecodedCount
        ? codes.DecodeTable.at(static_cast<std::size_t>(elementCount)).at(static_cast<std::size_t>(value))
        : QStringLiteral("###");
    // An unset cell, for example any count of 7 or 8 elements, gives "**".
    return text.isEmpty() ? QStringLiteral("**") : text;
}
