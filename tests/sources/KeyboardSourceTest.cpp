#include "SourcesFixture.h"
#include "widgets/DisplayBox.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class KeyboardTest : public SourcesFixture {
protected:
    void SetUp() override { t.activateMainWindow(); }
    DisplayBox* box() { return t.controls().Text1; }
};

TEST_F(KeyboardTest, TypedTextIsSentAsMorse)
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

TEST_F(KeyboardTest, AnyKeyIsAStraightKeyThatStaysDownWhileHeld)
{
    t.controls().MorseKey->click();
    EXPECT_EQ(t.state().Mode, Modes::KeyboardKey);

    QTest::keyPress(box(), Qt::Key_X, Qt::NoModifier);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(box(), &repeatRelease);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(box(), &repeatPress);
    ASSERT_GE(t.port.writes().size(), firstWrite + 2);
    EXPECT_EQ(t.port.writes().back().value, 1) << "an auto-repeated release must not raise the line";

    QTest::keyRelease(box(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(t.port.writes().back().value, 0);
    QTest::keyRelease(box(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(t.port.writes().back().value, 0) << "any release keys up";
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("x")) << "the box shows the last key only";
}

TEST_F(KeyboardTest, BothKeyboardModesAreRefusedWhileAnotherModeRuns)
{
    t.state().Mode = Modes::Paris;
    t.controls().TextKey->click();
    t.controls().MorseKey->click();
    EXPECT_EQ(t.state().Mode, Modes::Paris);
    EXPECT_TRUE(box()->isLocked());
    EXPECT_EQ(t.desktop.beeps, 2);
}

} // namespace
