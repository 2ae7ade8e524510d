#include "KeyedMorse.h"
#include "TestSystem.h"
#include "widgets/DisplayBox.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The keyboard modes as the program runs them: its buttons clicked, keys pressed in the
// display box, and what they key read back from the port's record as dots and dashes at a
// unit of 10 ms.
class KeyboardKeying : public ::testing::Test {
protected:
    // Slider 2 at Rate 1: a unit of 2 counts, each 5 ms long.
    static constexpr int Slider = 2;
    static constexpr std::int64_t UnitNanoseconds = Slider * 5'000'000;

    void SetUp() override
    {
        t.state().Rate = 1;
        t.controls().HScroll1->setValue(Slider);
        t.state().CodeTable['A'] = QStringLiteral("01");
        t.state().CodeTable['B'] = QStringLiteral("1000");
        firstWrite = t.port.writes().size();
        t.activateMainWindow();
    }

    // What was keyed since the test was set up.
    std::string keyed() const { return keyedMorse(t.port.writes(), UnitNanoseconds, firstWrite); }
    DisplayBox* box() { return t.controls().Text1; }

    TestSystem t;
    std::size_t firstWrite = 0;
};

TEST_F(KeyboardKeying, TypedTextIsSentAsMorse)
{
    box()->setPlainText(QStringLiteral("old"));
    t.controls().TextKey->click();
    EXPECT_EQ(t.state().Mode, Modes::KeyboardText);
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_FALSE(box()->isLocked());
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_EQ(t.controls().TextKey->backColour(), Colours::Cyan);

    QTest::keyClicks(box(), QStringLiteral("a9 b"));
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("a9 b")) << "the box shows what is typed";
    QTest::keyClick(box(), Qt::Key_Return);

    EXPECT_EQ(keyed(), ".- _-... _");
    EXPECT_FALSE(box()->toPlainText().contains(QLatin1Char('a'))) << "Enter empties the box";
}

TEST_F(KeyboardKeying, AnyKeyIsAStraightKeyThatStaysDownWhileHeld)
{
    t.controls().MorseKey->click();
    EXPECT_EQ(t.state().Mode, Modes::KeyboardKey);

    QTest::keyPress(box(), Qt::Key_X, Qt::NoModifier);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(box(), &repeatRelease);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(box(), &repeatPress);
    // X11 does not always flag the release of an auto-repeat: its press, stamped alike, follows at once.
    QKeyEvent unflaggedRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false);
    unflaggedRelease.setTimestamp(700);
    QApplication::sendEvent(box(), &unflaggedRelease);
    QKeyEvent pairedPress(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false);
    pairedPress.setTimestamp(700);
    QApplication::sendEvent(box(), &pairedPress);
    // The box's short wait for such a press ends.
    box()->settleRelease();
    ASSERT_GE(t.port.writes().size(), firstWrite + 2);
    EXPECT_EQ(t.port.writes().back().value, 1) << "an auto-repeated release must not raise the line";

    QTest::keyRelease(box(), Qt::Key_X, Qt::NoModifier);
    box()->settleRelease();
    EXPECT_EQ(t.port.writes().back().value, 0);
    QTest::keyRelease(box(), Qt::Key_Shift, Qt::NoModifier);
    box()->settleRelease();
    EXPECT_EQ(t.port.writes().back().value, 0) << "any release keys up";
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("x")) << "the box shows the last key only";
}

// Where the windowing system sends a held key's auto-repeat as presses only (X11's detectable
// auto-repeat), the repeated presses come unflagged and the one release is real.
TEST_F(KeyboardKeying, WithFinalReleasesAHeldStraightKeyStaysDownAndKeysUpAtOnce)
{
    box()->setReleasesFinal(true);
    t.controls().MorseKey->click();
    const std::size_t held = t.port.writes().size();
    for (int press = 0; press < 3; ++press)
        QTest::keyPress(box(), Qt::Key_X, Qt::NoModifier);
    ASSERT_GT(t.port.writes().size(), held);
    for (std::size_t write = held; write < t.port.writes().size(); ++write)
        EXPECT_EQ(t.port.writes()[write].value, 1) << "write " << write << " while the key is held";

    QTest::keyRelease(box(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(t.port.writes().back().value, 0) << "the release keys up with no wait";
}

TEST_F(KeyboardKeying, WithFinalReleasesAHeldKeyTypesItsCharacterAgain)
{
    box()->setReleasesFinal(true);
    t.controls().TextKey->click();
    for (int press = 0; press < 3; ++press)
        QTest::keyPress(box(), Qt::Key_A, Qt::NoModifier);
    QTest::keyRelease(box(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(keyed(), ".- .- .- ");
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("aaa"));
}

} // namespace
