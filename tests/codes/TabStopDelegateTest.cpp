/*
 * Draws rows of a QListWidget through the tab-stop delegate and checks the pixels: text after a
 * tab starts one stop later, a selected row paints in the highlight colours, and the size hint is
 * wide enough for the tab stops. The fixture fixes the palette so that pixel colours can be
 * compared exactly. rowImage grabs one row from the shown viewport, and firstColumnWhere scans it
 * column by column to find where ink or a given colour first appears. Distances are judged against
 * tabStopDistance for the list's font.
 */
#include "codes/TabStopDelegate.h"

#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A list of rows drawn through the tab-stop delegate, on a plain white and black palette.
class TabStopDelegateTest : public ::testing::Test {
protected:
    TabStopDelegateTest()
    {
        QPalette palette = list.palette();
        // Both the active and inactive groups are set, so the colours match is(Qt::blue) and
        // is(Qt::white) exactly whether or not the window has focus.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, Qt::white);
            palette.setColor(group, QPalette::Text, Qt::black);
            palette.setColor(group, QPalette::Highlight, Qt::blue);
            palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        list.setPalette(palette);
        list.resize(400, 200);
        useTabStops(&list);
    }

    QImage rowImage(int row)
    {
        // The list is shown first so that its items are laid out and visualItemRect gives a real
        // area to grab.
        list.show();
        const QRect area = list.visualItemRect(list.item(row));
        return list.viewport()->grab(area).toImage();
    }

    // The x of the first column, from `from` on, holding a pixel that passes the test; -1 when none.
    static int firstColumnWhere(const QImage& image, const std::function<bool(QColor)>& test, int from = 0)
    {
        // Columns form the outer loop, so the x returned is the leftmost column with any matching
        // pixel, whatever its row.
        for (int x = from; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (test(image.pixelColor(x, y)))
                    return x;
        return -1;
    }
    // A lightness under 128 counts the black text as ink and leaves out the white base.
    static bool isInk(QColor pixel) { return pixel.lightness() < 128; }
    static std::function<bool(QColor)> is(QColor colour)
    {
        return [colour](QColor pixel) { return pixel == colour; };
    }

    qreal stop() const { return TabStopDelegate::tabStopDistance(QFontMetricsF(list.font())); }

    QListWidget list;
};

TEST_F(TabStopDelegateTest, TabsMoveTheTextToTheNextStop)
{
    list.addItems({"0\t0", "00\t0"});
    list.setCurrentItem(nullptr); // no focus frame to take for ink
    const QImage oneDigit = rowImage(0);
    const QImage twoDigits = rowImage(1);
    const int textStart = firstColumnWhere(oneDigit, isInk);
    ASSERT_GE(textStart, 0);

    // Both second fields start one stop after the first, whatever stood before the tab.
    const int secondFieldFrom = textStart + static_cast<int>(stop() / 2);
    const int oneDigitField = firstColumnWhere(oneDigit, isInk, secondFieldFrom);
    const int twoDigitsField = firstColumnWhere(twoDigits, isInk, secondFieldFrom);
    // The 1.5 tolerance allows for rounding the stop to whole pixels and for the glyph's side
    // bearing.
    EXPECT_NEAR(oneDigitField - textStart, stop(), 1.5);
    EXPECT_EQ(oneDigitField, twoDigitsField);
}

TEST_F(TabStopDelegateTest, SelectedRowShowsTheHighlight)
{
    list.addItems({"E\t0", "T\t1"});
    list.setCurrentRow(1);

    // Row 0 is not selected, so no pixel in it may be pure highlight blue.
    EXPECT_EQ(firstColumnWhere(rowImage(0), is(Qt::blue)), -1);
    const QImage selected = rowImage(1);
    EXPECT_GE(firstColumnWhere(selected, is(Qt::blue)), 0);
    EXPECT_GE(firstColumnWhere(selected, is(Qt::white)), 0) << "text in the highlighted colour";
}

TEST_F(TabStopDelegateTest, RowWidthCountsTheTabStops)
{
    list.addItem(QStringLiteral("0\t\t0"));
    // The hint comes from the installed delegate with a default style option, so only the item's
    // text decides its width.
    const QSize size = list.itemDelegate()->sizeHint(QStyleOptionViewItem(), list.model()->index(0, 0));
    // "0\t\t0" passes two stops before its last field, so the row is at least two stops wide.
    EXPECT_GE(size.width(), 2 * stop());
}

} // namespace
