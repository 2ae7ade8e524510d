/*
 * Builds a decode record with FillDecodeLevels and then BuildDecodeTable, and checks it against
 * the level strings. Each DecodeTable cell for one to six elements must hold the lower-cased level
 * character at its value. Every other cell must stay empty. DecodeLookup must turn named dot-dash
 * patterns into text, including patterns longer than six elements or with no elements at all.
 */
#include "codes/DecodeTable.h"
#include "core/Velkor1.h"

#include <gtest/gtest.h>

namespace {

// The received patterns as the reader counts them: number of elements, and the elements as
// a binary number, dit 0, dah 1, first element highest.
struct Pattern {
    int elementCount;
    int value;
};

// For "...--" the count runs to 5 and the value goes 0, 0, 0, 1, 3, so the lookup reads value 3 of
// the five-element level.
Pattern patternOf(const char* dotsAndDashes)
{
    Pattern pattern{0, 0};
    for (const char* element = dotsAndDashes; *element != '\0'; ++element) {
        ++pattern.elementCount;
        pattern.value = pattern.value * 2 + (*element == '-' ? 1 : 0);
    }
    return pattern;
}

class DecodeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillDecodeLevels(state);
        BuildDecodeTable(state);
    }

    QString lookup(const char* dotsAndDashes) const
    {
        const Pattern pattern = patternOf(dotsAndDashes);
        return DecodeLookup(state, pattern.elementCount, pattern.value);
    }

    Velkor1 state;
};

TEST_F(DecodeTableTest, EveryCellHoldsTheLevelCharacterAtItsValueInLowerCase)
{
    // The level strings as published, searched directly: the character for value v of n
    // elements stands at position v + 1 of level n.
    const char* const levels[] = {
        "ET",
        "IANM",
        "SURWDKGO",
        "HVFULAPJBXCYZQOC",
        "54*3E**2**+**A*16=/***(*7**N8*90",
        "************?!****'**.********'**-***********)*****,****:*******",
    };
    // The loops go past the six levels, to count 8 and value 256, so that cells outside them are
    // checked to be empty; value v belongs to level n only when v is below 2 to the n.
    for (int count = 0; count <= 8; ++count) {
        for (int value = 0; value <= 256; ++value) {
            QString expected;
            if (count >= 1 && count <= 6 && value < (1 << count))
                expected = QString(QChar::fromLatin1(levels[count - 1][value]).toLower());
            // The one cell that differs from its level string: at six elements, value 18
            // (".-..-.") the string holds an apostrophe but the table a quote mark.
            if (count == 6 && value == 18)
                expected = QStringLiteral("\"");
            EXPECT_EQ(state.DecodeTable[count][value], expected) << "count " << count << " value " << value;
        }
    }
}

TEST_F(DecodeTableTest, LevelsAreKeptInLowerCase)
{
    // DecodeLevels is indexed by element count, so index 4 is the four-element level and indexes 0
    // and 7 stay empty.
    EXPECT_EQ(state.DecodeLevels[4], QStringLiteral("hvfulapjbxcyzqoc"));
    EXPECT_EQ(state.DecodeLevels[5], QStringLiteral("54*3e**2**+**a*16=/***(*7**n8*90"));
    EXPECT_TRUE(state.DecodeLevels[0].isEmpty());
    EXPECT_TRUE(state.DecodeLevels[7].isEmpty());
}

struct LookupCase {
    const char* name;
    const char* pattern;
    const char* text;
};

class DecodeLookupTest : public DecodeTableTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DecodeLookupTest, GivesTheReceivedText)
{
    EXPECT_EQ(lookup(GetParam().pattern), QString::fromLatin1(GetParam().text)) << GetParam().pattern;
}

// Beyond the table the lookup gives two stars for none, seven or eight elements and three hashes
// for nine or more.
INSTANTIATE_TEST_SUITE_P(
    NamedPatterns, DecodeLookupTest,
    ::testing::Values(LookupCase{"LetterS", "...", "s"}, LookupCase{"LetterO", "---", "o"},
                      LookupCase{"SixDitsAreAStar", "......", "*"}, LookupCase{"Digit3", "...--", "3"},
                      LookupCase{"Colon", "---...", ":"}, LookupCase{"QuoteMark", ".-..-.", "\""},
                      LookupCase{"Apostrophe", ".----.", "'"}, LookupCase{"LevelFiveE", "..-..", "e"},
                      LookupCase{"SevenElements", ".......", "**"}, LookupCase{"EightElements", "--------", "**"},
                      LookupCase{"NineElements", ".........", "###"},
                      LookupCase{"TwelveElements", "-.-.-.-.-.-.", "###"}, LookupCase{"NoElements", "", "**"}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

} // namespace
