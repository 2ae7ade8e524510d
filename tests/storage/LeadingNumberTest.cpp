/*
 * Table-tests leadingNumber on the text at the start of a line. Leading blanks and tabs are
 * skipped, and a sign counts only when a digit follows it at once. Digits are read up to the first
 * other character, and text with no number gives 0. A value beyond the qint64 range raises
 * ErrorNumber::Overflow instead of wrapping.
 */
#include "RaisedError.h"
#include "storage/LeadingNumber.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct NumberCase {
    const char* name;
    const char* text;
    qint64 number;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, TakesTheNumberAtTheStartOfTheLine)
{
    EXPECT_EQ(leadingNumber(QString::fromLatin1(GetParam().text)), GetParam().number);
}

// A blank ends the number even right after the sign, so "- 5" gives 0 while "9 5" gives 9; a point
// ends it too, so no rounding happens.
INSTANTIATE_TEST_SUITE_P(Table, LeadingNumberTest,
                         ::testing::Values(NumberCase{"Empty", "", 0},
                                           NumberCase{"LeadingBlanks", "  888", 888},
                                           NumberCase{"BlanksAround", " 4700 ", 4700},
                                           NumberCase{"LettersAfter", "12abc", 12},
                                           NumberCase{"LettersOnly", "abc", 0},
                                           NumberCase{"MinusSign", "-5", -5},
                                           NumberCase{"PlusSign", "+632", 632},
                                           NumberCase{"LeadingTab", "\t956", 956},
                                           NumberCase{"BlanksOnly", "  ", 0},
                                           NumberCase{"SignOnly", "-", 0},
                                           NumberCase{"StopsAtABlank", "9 5", 9},
                                           NumberCase{"StopsAtAPoint", "4700.9", 4700},
                                           NumberCase{"SignThenBlank", "- 5", 0},
                                           NumberCase{"Largest", "9223372036854775807", 9223372036854775807}),
                         [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// The table's Largest case reads the greatest qint64; one more, or twenty digits with blanks
// around them, raises Overflow.
TEST(LeadingNumberOverflow, ANumberTooLargeToHoldIsErrorSix)
{
    EXPECT_EQ(raisedErrorNumber([] { leadingNumber(QStringLiteral("9223372036854775808")); }), ErrorNumber::Overflow);
    EXPECT_EQ(raisedErrorNumber([] { leadingNumber(QStringLiteral(" 99999999999999999999 ")); }), ErrorNumber::Overflow);
}

} // namespace
