#include "RaisedError.h"
#include "storage/LeadingNumber.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* text;
    qint64 number;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, TakesTheNumberAtTheStartOfTheLine)
{
    EXPECT_EQ(leadingNumber(QString::fromLatin1(GetParam().text)), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Table, LeadingNumberTest,
                         ::testing::Values(NumberCase{"", 0},
                                           NumberCase{"  888", 888},
                                           NumberCase{" 4700 ", 4700},
                                           NumberCase{"12abc", 12},
                                           NumberCase{"abc", 0},
                                           NumberCase{"-5", -5},
                                           NumberCase{"+632", 632},
                                           NumberCase{"\t956", 956},
                                           NumberCase{"  ", 0},
                                           NumberCase{"-", 0},
                                           NumberCase{"9 5", 9},
                                           NumberCase{"4700.9", 4700},
                                           NumberCase{"- 5", 0},
                                           NumberCase{"9223372036854775807", 9223372036854775807}));

TEST(LeadingNumberOverflow, ANumberTooLargeToHoldIsErrorSix)
{
    EXPECT_EQ(raisedErrorNumber([] { leadingNumber(QStringLiteral("9223372036854775808")); }), ErrorNumber::Overflow);
    EXPECT_EQ(raisedErrorNumber([] { leadingNumber(QStringLiteral(" 99999999999999999999 ")); }), ErrorNumber::Overflow);
}

} // namespace
