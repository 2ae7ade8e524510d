#include "codes/DecodeTable.h"

#include "core/Velkor1.h"

namespace {

constexpr int DeepestLevel = 6;
constexpr int FirstUndecodedCount = 9;
// The double quote has no place in the level strings; its pattern is .-..-.
constexpr int DoubleQuoteCount = 6;
constexpr int DoubleQuoteValue = 18;

} // namespace

void FillDecodeLevels(Velkor1& state)
{
    state.DecodeLevels[1] = QStringLiteral("ET");
    state.DecodeLevels[2] = QStringLiteral("IANM");
    state.DecodeLevels[3] = QStringLiteral("SURWDKGO");
    state.DecodeLevels[4] = QStringLiteral("HVFULAPJBXCYZQOC");
    state.DecodeLevels[5] = QStringLiteral("54*3E**2**+**A*16=/***(*7**N8*90");
    state.DecodeLevels[6] = QStringLiteral("************?!****'**.********'**-***********)*****,****:*******");
}

void BuildDecodeTable(Velkor1& state)
{
    // The record's shared loop counters carry the level and the position, as elsewhere.
    for (state.LoopIndex = 1; state.LoopIndex <= DeepestLevel; ++state.LoopIndex) {
        QString& level = state.DecodeLevels.at(static_cast<std::size_t>(state.LoopIndex));
        level = level.toLower();
        auto& cells = state.DecodeTable.at(static_cast<std::size_t>(state.LoopIndex));
        for (state.ParsePos = 1; state.ParsePos <= level.size(); ++state.ParsePos)
            cells.at(static_cast<std::size_t>(state.ParsePos - 1)) = level.at(state.ParsePos - 1);
    }
    state.DecodeTable[DoubleQuoteCount][DoubleQuoteValue] = QStringLiteral("\"");
}

QString DecodeLookup(const Velkor1& state, int elementCount, int value)
{
    const QString text = elementCount < FirstUndecodedCount
        ? state.DecodeTable.at(static_cast<std::size_t>(elementCount)).at(static_cast<std::size_t>(value))
        : QStringLiteral("###");
    return text.isEmpty() ? QStringLiteral("**") : text;
}
