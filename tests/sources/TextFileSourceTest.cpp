#include "SourcesFixture.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TextFileSourceTest : public SourcesFixture {
protected:
    void chooseFile(const QByteArray& contents)
    {
        t.files.files[QStringLiteral("MORSE.TXT")] = contents;
        t.state().SlotPath[0] = QStringLiteral("MORSE.TXT");
    }
    void tick() { t.system.timerDispatch().Timer1_Timer(); }
};

TEST_F(TextFileSourceTest, SendsEachLineThenAWordSpaceAndEndsAtTheEndOfTheFile)
{
    chooseFile("AB\r\nC\n");
    t.controls().Start->click();
    EXPECT_EQ(t.state().Mode, Modes::TextFile);
    EXPECT_TRUE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.controls().Start->backColour(), Colours::Cyan);

    tick();
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("AB"));
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(keyed(), ".- -... _-.-. _");
    EXPECT_EQ(t.controls().Text1->toPlainText(), QStringLiteral("C"));
    EXPECT_TRUE(t.desktop.boxes.empty());

    tick();
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.files.openCount(), 0);
    ASSERT_EQ(t.desktop.boxes.size(), 1u);
    EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("Transmission ended"));
    EXPECT_EQ(t.desktop.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(t.desktop.beeps, 1);
}

struct LineCase {
    const char* name;
    QByteArray file;
    int ticks;
    const char* shown;
    std::string keyed;
};

class LineTest : public TextFileSourceTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, SendsTheLineInUpperCaseAndShowsItAsRead)
{
    chooseFile(GetParam().file);
    t.controls().Start->click();
    for (int i = 0; i < GetParam().ticks; ++i)
        tick();
    EXPECT_EQ(t.controls().Text1->toPlainText(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(keyed(), GetParam().keyed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(LineCase{"lowerCase", "ab\r\n", 3, "ab", ".- -... _"},
                      LineCase{"emptyLine", "\r\nA\r\n", 1, "", "_"},
                      LineCase{"lineOfSpaces", "  \r\n", 3, "  ", "___"},
                      LineCase{"characterWithoutCode", "A9B\r\n", 3, "A9B", ".- _-... "},
                      LineCase{"latin1Letter", "\xff\r\n", 1, "\xc3\xbf", "_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFileSourceTest, WithNoFileChosenWarnsAndStaysIdle)
{
    t.activateMainWindow();
    t.controls().Start->click();
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    ASSERT_EQ(t.desktop.boxes.size(), 1u);
    EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("No File Selected Yet"));
    EXPECT_TRUE(t.controls().VelkorDirectory[0]->hasFocus());
    EXPECT_EQ(t.controls().Paris->backColour(), Colours::Green) << "no sending look";
}

TEST_F(TextFileSourceTest, AFileThatCannotBeOpenedIsReportedAndLeavesTheModeForStop)
{
    t.state().SlotPath[0] = QStringLiteral("GONE.TXT");
    t.controls().Start->click();
    EXPECT_TRUE(t.system.errorWindow().isVisible());
    EXPECT_EQ(t.state().Mode, Modes::TextFile);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.files.openCount(), 0);
}

TEST_F(TextFileSourceTest, TheMinuteChangeDuringWordSpacesIsCountedWithTheNextCodedCharacter)
{
    chooseFile("  A\r\n");
    t.clock.timeText = QStringLiteral("10:00:30");
    t.controls().Start->click();
    t.clock.timeText = QStringLiteral("10:01:05");
    tick();
    tick();
    EXPECT_EQ(t.controls().Label2[1]->text(), QStringLiteral("0")) << "word spaces make no minute test";
    tick();
    EXPECT_EQ(t.controls().Label2[2]->text(), QStringLiteral("10:01:05"));
}

} // namespace
