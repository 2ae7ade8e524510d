#include "SourcesFixture.h"
#include "widgets/ErrorControls.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ParisTest : public SourcesFixture {};

TEST_F(ParisTest, EachTickSendsOneWordAndTheDisplayGrowsUntilTheMinuteChanges)
{
    t.clock.timeText = QStringLiteral("10:00:00");
    t.controls().Paris->click();
    EXPECT_EQ(t.state().Mode, Modes::Paris);
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("PARIS "));

    t.system.timerDispatch().Timer1_Timer();
    t.system.timerDispatch().Timer1_Timer();
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("PARIS PARIS PARIS "));
    EXPECT_EQ(keyed(), ".--. .- .-. .. ... _.--. .- .-. .. ... _");
    EXPECT_DOUBLE_EQ(t.state().MinuteWords, 2.0);

    t.clock.timeText = QStringLiteral("10:01:00");
    t.system.timerDispatch().Timer1_Timer();
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("PARIS "));
    EXPECT_EQ(t.controls().Label2[1]->text(), QStringLiteral("3"));
}

class ListedTest : public SourcesFixture {
protected:
    void fillListings(const QStringList& rows)
    {
        for (QListWidget* list : t.controls().List1) {
            list->clear();
            list->addItems({QStringLiteral("header"), QStringLiteral("Char\tBinary")});
            list->addItems(rows);
        }
    }
    void tick() { t.system.timerDispatch().Timer1_Timer(); }
};

TEST_F(ListedTest, WalksTheSendableRowsAndWrapsToTheFirstCodeRow)
{
    fillListings({QStringLiteral("A\t01"), QString(), QStringLiteral("* comment"), QStringLiteral(" B\t1000"),
                  QStringLiteral("C\t1010")});
    t.controls().List1[1]->hide(); // no listing shown: the binary-order one is used
    t.controls().SendAll->click();
    EXPECT_EQ(t.state().ListShown, 0);
    EXPECT_FALSE(t.controls().List1[0]->isHidden());
    EXPECT_EQ(t.controls().List1[0]->currentRow(), 2);

    tick();
    tick();
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("AB"));
    EXPECT_EQ(t.controls().List1[0]->currentRow(), 6);
    tick(); // C, then past the end: the display empties and A follows at once
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(keyed(), ".- -... -.-. .- ");
    EXPECT_EQ(t.controls().List1[0]->currentRow(), 3);
}

TEST_F(ListedTest, WalksTheAlphabeticalListingWhenItIsShown)
{
    fillListings({QStringLiteral(" S")});
    t.controls().List1[0]->item(2)->setText(QStringLiteral("A"));
    t.controls().SendAll->click();
    EXPECT_EQ(t.state().ListShown, 1);
    tick(); // the only row, and after it, at once, the first code row again
    EXPECT_EQ(keyed(), "... ... ");
}

TEST_F(ListedTest, AListingWithoutASendableRowStopsInsteadOfLoopingForEver)
{
    fillListings({QStringLiteral("* only comments"), QStringLiteral(" ")});
    t.controls().SendAll->click();
    tick();
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.desktop.beeps, 1);
}

TEST_F(ListedTest, AListingOfHeadersAloneStopsAtOnce)
{
    fillListings({});
    t.controls().List1[1]->hide();
    t.controls().SendAll->click();
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.desktop.beeps, 1);
    EXPECT_FALSE(t.system.errorWindow().isVisible());
}

TEST_F(ListedTest, AListingOfOneCodeSendsItTwicePerTickWithoutHoldingTheTick)
{
    fillListings({QStringLiteral("A\t01")});
    t.controls().SendAll->click();
    tick();
    tick();
    EXPECT_EQ(t.state().Mode, Modes::AllCodes);
    EXPECT_EQ(keyed(), ".- .- .- .- ");
}

} // namespace

namespace {

// A port that works until it is pulled, like a USB adapter taken out while keying.
class PullablePort : public PortIo {
public:
    void Out32(std::int16_t, std::int16_t) override
    {
        if (pulled)
            throw RunTimeError::withNumber(ErrorNumber::DeviceIoError);
    }
    std::int16_t Inp32(std::int16_t) override { return 0; }
    bool pulled = false;
};

TEST(PortFailure, APortThatFailsUnderParisIsReportedAndEndsTheMode)
{
    auto port = std::make_unique<PullablePort>();
    PullablePort& pullable = *port;
    TestSystem t(DeferredStart{}, std::move(port));
    ASSERT_TRUE(t.start());
    t.state().Rate = 0;
    t.controls().Paris->click();
    pullable.pulled = true;

    t.system.timerDispatch().Timer1_Timer();

    EXPECT_TRUE(t.system.errorWindow().isVisible());
    EXPECT_EQ(t.system.errorWindow().controls().Label3->text(), QStringLiteral("Error number 57"));
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
}

} // namespace
