/*
 * Feeds code-file lines to the real parser through ParsedCodeFile and checks three results for
 * each. These are the character's entry in CodeTable, the row added to the binary-order listing,
 * and the row inserted into the alphabetical listing. The single-line cases pin the field rules:
 * the key is the line's first character and the code is the next field. That code is taken only
 * when a further field follows and it has at most nine elements. Lines starting with * are listed
 * only, and a # in the first column becomes a blank. Further tests cover redefinition, file
 * closing, empty input and the blank-line error.
 */
#include "ParsedCodeFile.h"
#include "platform/runtime/RunTimeError.h"

#include <gtest/gtest.h>

namespace {

// Prior marks an entry the parse must leave as it was.
const QString Prior = QStringLiteral("prior");

struct LineCase {
    const char* name;
    QString line;
    int key;          // the entry watched: set to Prior before the parse
    QString entry;    // what the entry holds afterwards
    QString binaryRow;
    QString alphaRow;
};

// Alphabetical rows gain one leading blank for entries and none for * comments, and a row ending
// in a quote is starred there: "Q 1101 \"" is listed as "* Q 1101 \"" but kept unchanged in binary
// order.
const LineCase LineCases[] = {
    {"TabSeparated", "A\t01\t2\t1", 'A', "01", "A\t01\t2\t1", " A\t01\t2\t1"},
    {"TwoBlanksGiveEmptyCode", "A  01\t2\t1", 'A', "", "A  01\t2\t1", " A  01\t2\t1"},
    {"CodeAtLineEndIsNotRead", "A 01", 'A', Prior, "A 01", " A 01"},
    {"CharacterAloneIsNotRead", "A", 'A', Prior, "A", " A"},
    {"TwoLetterFieldKeysOnFirst", "AR 0101 4 5", 'A', "0101", "AR 0101 4 5", " AR 0101 4 5"},
    {"NineElementsFit", "X 000000000 9", 'X', "000000000", "X 000000000 9", " X 000000000 9"},
    {"TenElementsDoNot", "X 0000000000 10", 'X', Prior, "X 0000000000 10", " X 0000000000 10"},
    {"LeadingTabDefinesTab", "\t011 3", '\t', "011", "\t011 3", " \t011 3"},
    {"LeadingBlanksKept", "  B 1000 4", 'B', "1000", "  B 1000 4", "   B 1000 4"},
    {"HashInFirstColumnBecomesBlank", "#A 01 2", 'A', Prior, " A 01 2", "  A 01 2"},
    {"HashBehindBlanksStays", "  #A 01 2", 'A', Prior, "  #A 01 2", "   #A 01 2"},
    {"HashIsNotAKey", "#A 01 2", '#', Prior, " A 01 2", "  A 01 2"},
    {"CommentIsListedOnly", "*A 01 2", 'A', Prior, "*A 01 2", "*A 01 2"},
    {"QuoteAtEndStarsAlphaRow", "Q 1101 \"", 'Q', "1101", "Q 1101 \"", "* Q 1101 \""},
    {"QuotedCommentStarredAgain", "*say \"", 'A', Prior, "*say \"", "**say \""},
};

class CodeFileLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CodeFileLine, SetsItsEntryAndOneRowInEachListing)
{
    const LineCase& c = GetParam();
    ParsedCodeFile parsed;
    // Because the watched key is set to Prior before the copy, a case expecting Prior demands no
    // change at all, and comparing whole tables catches a write to any other key.
    parsed.state.CodeTable[static_cast<std::size_t>(c.key)] = Prior;
    auto expectedTable = parsed.state.CodeTable;
    expectedTable[static_cast<std::size_t>(c.key)] = c.entry;

    parsed.parse(codeFileBytes({c.line}));

    EXPECT_EQ(parsed.state.CodeTable, expectedTable);
    EXPECT_EQ(ParsedCodeFile::rows(parsed.binaryOrder), QStringList({BinaryHeader0, BinaryHeader1, c.binaryRow}));
    QStringList alphaRows = ParsedCodeFile::rows(parsed.alphabetical);
    // The headers are removed rather than skipped by position because a row can sort ahead of
    // them: "   #A 01 2" has '#' where the headers have 'B' after their three blanks.
    alphaRows.removeOne(AlphaHeader0);
    alphaRows.removeOne(AlphaHeader1);
    EXPECT_EQ(alphaRows, QStringList({c.alphaRow}));
}

INSTANTIATE_TEST_SUITE_P(Lines, CodeFileLine, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeFileParser, LastDefinitionOfACharacterWins)
{
    ParsedCodeFile parsed;
    // A is defined three times, keyed on the first character of "AR", "A" and "AS"; the last,
    // 01000, wins, while the binary listing keeps every row in file order.
    parsed.parse(codeFileBytes({"AR 0101 4", "A 01 2", "AS 01000 5", "N 10 2"}));

    EXPECT_EQ(parsed.state.CodeTable['A'], "01000");
    EXPECT_EQ(parsed.state.CodeTable['N'], "10");
    EXPECT_EQ(ParsedCodeFile::rows(parsed.binaryOrder),
              QStringList({BinaryHeader0, BinaryHeader1, "AR 0101 4", "A 01 2", "AS 01000 5", "N 10 2"}));
}

TEST(CodeFileParser, ClosesTheFile)
{
    ParsedCodeFile parsed;
    parsed.parse(codeFileBytes({"E 0 1"}));
    EXPECT_EQ(parsed.files.openCount(), 0);
}

TEST(CodeFileParser, EmptyFileLeavesTheHeaderRows)
{
    ParsedCodeFile parsed;
    // No bytes means no lines: the listings keep only their two header rows and no entry is
    // touched.
    parsed.parse(QByteArray());
    EXPECT_EQ(ParsedCodeFile::rows(parsed.binaryOrder), QStringList({BinaryHeader0, BinaryHeader1}));
    EXPECT_EQ(ParsedCodeFile::rows(parsed.alphabetical), QStringList({AlphaHeader0, AlphaHeader1}));
}

TEST(CodeFileParser, BlankLineEndsTheParseWithError5KeepingEarlierLines)
{
    // An empty line and a line of blanks both count as blank; each throws error 5 at the blank, so
    // A's entry and the rows before it stay and B is never read.
    for (const QString& blankLine : {QString(), QStringLiteral("   ")}) {
        ParsedCodeFile parsed;
        try {
            parsed.parse(codeFileBytes({"A 01 2", "*note", blankLine, "B 1000 4"}));
            ADD_FAILURE() << "no error for \"" << qPrintable(blankLine) << "\"";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::InvalidProcedureCall);
            EXPECT_EQ(error.description(), "Invalid procedure call or argument");
        }
        EXPECT_EQ(parsed.state.CodeTable['A'], "01");
        EXPECT_TRUE(parsed.state.CodeTable['B'].isEmpty());
        EXPECT_EQ(ParsedCodeFile::rows(parsed.binaryOrder),
                  QStringList({BinaryHeader0, BinaryHeader1, "A 01 2", "*note"}));
        EXPECT_EQ(ParsedCodeFile::rows(parsed.alphabetical),
                  QStringList({AlphaHeader0, AlphaHeader1, " A 01 2", "*note"}));
    }
}

TEST(CodeFileParser, AlphabeticalListingSortsEveryKindOfRow)
{
    ParsedCodeFile parsed;
    parsed.parse(codeFileBytes({"*comment z", "b 1000 4", "#hash", "A 01 2", "  #indented", "Q 1101 \"",
                                "a 0 1", "C 1010 4", "\t01 x", "9 11110 5"}));

    // Rows compare blank first, then tab, then other characters by code, letters without case. "a
    // 0 1" precedes "A 01 2" because at the fourth character a blank beats '1'. Every blank-led
    // row precedes the starred ones, and "* Q" precedes "*comment" by its blank.
    EXPECT_EQ(ParsedCodeFile::rows(parsed.alphabetical), QStringList({
        "   #indented", // two blanks of its own and one more: ahead of the header rows
        AlphaHeader0,
        AlphaHeader1,
        "  hash",
        " \t01 x",
        " 9 11110 5",
        " a 0 1",
        " A 01 2",
        " b 1000 4",
        " C 1010 4",
        "* Q 1101 \"",
        "*comment z",
    }));
    // Past the two headers the binary listing is the file in order, with only the first-column '#'
    // replaced by a blank.
    EXPECT_EQ(ParsedCodeFile::rows(parsed.binaryOrder).mid(2),
              QStringList({"*comment z", "b 1000 4", " hash", "A 01 2", "  #indented", "Q 1101 \"", "a 0 1",
                           "C 1010 4", "\t01 x", "9 11110 5"}));
}

} // namespace
