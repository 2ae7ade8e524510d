/*
 * Drives the PARIS source and the listed-codes source through the shared fixture. A click starts a
 * source, and each tick() runs one timer tick. The tests then read back the display box, the
 * listing's current row, the mode and the Morse recovered from the port. Each listing holds two
 * header rows before its code rows, so row 2 is the first row that can hold a code.
 */
#include "SourcesFixture.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ParisTest : public SourcesFixture {};

TEST_F(ParisTest, EachTickSendsOneWordAndTheDisplayGrowsUntilTheMinuteChanges)
{
    rig.clock.timeText = QStringLiteral("10:00:00");
    // The click already shows the first word, so after two ticks three words are shown, while
    // MinuteWords counts only the two that the ticks keyed.
    paris.Paris_Click();
    EXPECT_EQ(rig.state.Mode, Modes::Paris);
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("PARIS "));

    tick();
    tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("PARIS PARIS PARIS "));
    EXPECT_EQ(keyed(), ".--. .- .-. .. ... _.--. .- .-. .. ... _");
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 2.0);

    rig.clock.timeText = QStringLiteral("10:01:00");
    tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("PARIS "));
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("3"));
}

class ListedTest : public SourcesFixture {
protected:
    // Both listings get the same rows, so whichever listing the source picks walks the same codes;
    // clearing first drops the rows of an earlier fill.
    void fillListings(const QStringList& rows)
    {
        for (QListWidget* list : rig.controls.List1) {
            list->clear();
            list->addItems({QStringLiteral("header"), QStringLiteral("Char\tBinary")});
            list->addItems(rows);
        }
    }
};

TEST_F(ListedTest, WalksTheSendableRowsAndWrapsToTheFirstCodeRow)
{
    // Rows 2 to 6 are A, an empty row, a comment, a code with a leading blank, and C; the empty
    // and comment rows are skipped, and the blank before B does not stop B being sent.
    fillListings({QStringLiteral("A\t01"), QString(), QStringLiteral("* comment"), QStringLiteral(" B\t1000"),
                  QStringLiteral("C\t1010")});
    rig.controls.List1[1]->hide(); // no listing shown: the binary-order one is used
    listed.SendAll_Click();
    EXPECT_EQ(rig.state.ListShown, 0);
    EXPECT_FALSE(rig.controls.List1[0]->isHidden());
    EXPECT_EQ(rig.controls.List1[0]->currentRow(), 2);

    tick();
    tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("AB"));
    // The current row stays one past the last row sent: B at row 5 leaves row 6.
    EXPECT_EQ(rig.controls.List1[0]->currentRow(), 6);
    tick(); // C, then past the end: the display empties and A follows at once
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(keyed(), ".- -... -.-. .- ");
    // C at row 6 runs past the end, so the source wraps to row 2, sends A at once and leaves the
    // current row at 3.
    EXPECT_EQ(rig.controls.List1[0]->currentRow(), 3);
}

TEST_F(ListedTest, AFailureWhileSendingHidesTheSelectionWindowAndWaitsForStop)
{
    fillListings({QStringLiteral("A\t01")});
    selectionWindow.show();
    listed.SendAll_Click();
    rig.port.logTo(QStringLiteral("/dev/full")); // every later write fails: no space left

    // The failed write reaches the error reporter through the timer dispatch: the timer stops, but
    // the mode stays AllCodes until a stop.
    tick();

    EXPECT_TRUE(errorWindow.isVisible());
    EXPECT_FALSE(selectionWindow.isVisible());
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.state.Mode, Modes::AllCodes);
}

TEST_F(ListedTest, WalksTheAlphabeticalListingWhenItIsShown)
{
    fillListings({QStringLiteral(" S")});
    // Only listing 0's code row becomes A, so the keyed S codes prove that listing 1 was walked.
    rig.controls.List1[0]->item(2)->setText(QStringLiteral("A"));
    listed.SendAll_Click();
    EXPECT_EQ(rig.state.ListShown, 1);
    tick(); // the only row, and after it, at once, the first code row again
    EXPECT_EQ(keyed(), "... ... ");
}

TEST_F(ListedTest, AListingWithoutASendableRowStopsInsteadOfLoopingForEver)
{
    // A comment and a blank row give nothing to send, so one tick finds no row and ends with a
    // single beep instead of wrapping round.
    fillListings({QStringLiteral("* only comments"), QStringLiteral(" ")});
    listed.SendAll_Click();
    tick();
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.desktop.beeps, 1);
}

TEST_F(ListedTest, AListingOfHeadersAloneStopsAtOnce)
{
    fillListings({});
    rig.controls.List1[1]->hide();
    listed.SendAll_Click();
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.desktop.beeps, 1);
    EXPECT_FALSE(errorWindow.isVisible());
}

TEST_F(ListedTest, AListingOfOneCodeSendsItTwicePerTickWithoutHoldingTheTick)
{
    fillListings({QStringLiteral("A\t01")});
    listed.SendAll_Click();
    tick();
    tick();
    EXPECT_EQ(rig.state.Mode, Modes::AllCodes);
    EXPECT_EQ(keyed(), ".- .- .- .- ");
}

} // namespace
