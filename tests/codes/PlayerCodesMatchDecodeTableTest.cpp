#include "codes/DecodeTable.h"
#include "core/Velkor1.h"
#include "platform/port/virtual/MorsePlayerCodes.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The virtual unit's player keeps a code table of its own; every character the reader's decode
// table knows must be keyed by the player so that it reads back as itself.
TEST(PlayerCodes, EveryCharacterOfTheDecodeTableReadsBackAsItself)
{
    Velkor1 state;
    FillDecodeLevels(state);
    BuildDecodeTable(state);
    for (const char character : QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?'/()=+-\":")) {
        const char* code = internationalMorse(QChar::fromLatin1(character));
        ASSERT_NE(code, nullptr) << character;
        int count = 0;
        int value = 0;
        for (const char* element = code; *element != '\0'; ++element, ++count)
            value = value * 2 + (*element == '-' ? 1 : 0);
        EXPECT_EQ(DecodeLookup(state, count, value), QString(QChar::fromLatin1(character)).toLower()) << code;
    }
}

} // namespace
