#include "codes/ListingOrder.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

TEST(ListingOrder, ComparesAsTheAlphabeticalListingSorts)
{
    const struct {
        QString a;
        QString b;
        bool aFirst;
        bool bFirst;
    } cases[] = {
        {" z", "a", true, false},          // a blank before a letter
        {" ", "\t", true, false},          // a blank before a tab
        {"\t", "!", true, false},          // other characters by their code
        {"*", "0", true, false},
        {"9", "A", true, false},
        {"abc", "ABD", true, false},       // letters without regard to case
        {"ABC", "abc", false, false},
        {QStringLiteral("\u00C9"), QStringLiteral("\u00E9"), false, false},
        {"ab", "abc", true, false},        // a prefix first
        {"", "", false, false},
        {"A B", "AB", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listingOrderLess(c.a, c.b), c.aFirst) << qPrintable(c.a) << " < " << qPrintable(c.b);
        EXPECT_EQ(listingOrderLess(c.b, c.a), c.bFirst) << qPrintable(c.b) << " < " << qPrintable(c.a);
    }
}

TEST(ListingOrder, InsertsInOrderAndEqualRowsKeepTheirArrival)
{
    QListWidget list;
    for (const char* row : {"b", "A 01", "*x", " c", "a 01"})
        insertSorted(&list, QString::fromLatin1(row));

    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    // "a 01" equals the "A 01" that came before it, so it lands behind it.
    EXPECT_EQ(rows, QStringList({" c", "*x", "A 01", "a 01", "b"}));
}

} // namespace
