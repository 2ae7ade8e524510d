/*
 * Runs the text-file source on a file placed in the rig's files under slot 0's path. Start_Click
 * opens the file and starts the timer. Each tick() keys one character of the current line, and a
 * word space follows each line. When the last character of a line has been sent, the next tick
 * reads and shows the following line. The tick after the last line ends the run.
 */
#include "SourcesFixture.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TextFileSourceTest : public SourcesFixture {
protected:
    // Setting SlotPath[0] is what makes the file chosen; without it, Start_Click only warns, as
    // the no-file test shows.
    void chooseFile(const QByteArray& contents)
    {
        rig.files.files[QStringLiteral("MORSE.TXT")] = contents;
        rig.state.SlotPath[0] = QStringLiteral("MORSE.TXT");
    }
};

TEST_F(TextFileSourceTest, SendsEachLineThenAWordSpaceAndEndsAtTheEndOfTheFile)
{
    chooseFile("AB\r\nC\n");
    textFile.Start_Click();
    EXPECT_EQ(rig.state.Mode, Modes::TextFile);
    EXPECT_TRUE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.controls.Start->backColour(), Colours::Cyan);

    tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("AB"));
    for (int i = 0; i < 4; ++i)
        tick();
    // Five ticks key A, B, the word space ending the first line, C, and the space ending the
    // second; CRLF and a bare LF both end a line.
    EXPECT_EQ(keyed(), ".- -... _-.-. _");
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("C"));
    EXPECT_TRUE(rig.desktop.boxes.empty());

    // This tick finds the end of the file: it stops the timer, closes the file and shows a single
    // box with one beep.
    tick();
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_EQ(rig.files.openCount(), 0);
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Transmission ended"));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(rig.desktop.beeps, 1);
}

// ticks is how many ticks to run, shown is the display's expected text as UTF-8, and keyed is the
// expected Morse, with _ for each word space.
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
    textFile.Start_Click();
    for (int i = 0; i < GetParam().ticks; ++i)
        tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(keyed(), GetParam().keyed);
}

// A character without a code, such as 9 or the Latin-1 byte, keys a word space in its place; an
// empty line keys only its line-ending space.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(LineCase{"lowerCase", "ab\r\n", 3, "ab", ".- -... _"},
                      LineCase{"emptyLine", "\r\nA\r\n", 1, "", "_"},
                      LineCase{"lineOfSpaces", "  \r\n", 3, "  ", "___"},
                      LineCase{"characterWithoutCode", "A9B\r\n", 3, "A9B", ".- _-... "},
                      LineCase{"latin1Letter", "\xff\r\n", 1, "\xc3\xbf", "_"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of a megabyte without a blank would take the display box minutes to lay out.
TEST_F(TextFileSourceTest, ShowsTheBeginningOfAVeryLongLineAndSendsAllOfIt)
{
    // The display shows only LongestShownLine characters and an ellipsis, while WorkText holds the
    // whole upper-cased line with its trailing space.
    constexpr int Length = 1 << 20;
    chooseFile(QByteArray(Length, 'a') + "\r\nB\r\n");
    textFile.Start_Click();
    tick();
    EXPECT_EQ(rig.controls.Text1->toPlainText(),
              QString(DisplayBox::LongestShownLine, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(rig.state.WorkText, QString(Length, QLatin1Char('A')) + QLatin1Char(' '));
    EXPECT_EQ(keyed(), ".- ");
}

TEST_F(TextFileSourceTest, WithNoFileChosenWarnsAndStaysIdle)
{
    // The main window must be active for hasFocus to report the focus that the warning moves to
    // the first directory control.
    rig.activateMainWindow();
    textFile.Start_Click();
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("No File Selected Yet"));
    EXPECT_TRUE(rig.controls.VelkorDirectory[0]->hasFocus());
    EXPECT_EQ(rig.controls.Paris->backColour(), Colours::Green) << "no sending look";
}

TEST_F(TextFileSourceTest, TheMinuteChangeDuringWordSpacesIsCountedWithTheNextCodedCharacter)
{
    chooseFile("  A\r\n");
    rig.clock.timeText = QStringLiteral("10:00:30");
    textFile.Start_Click();
    // The minute changes between the click and the first tick; the two leading spaces leave Label2
    // alone, and the new minute is only taken when A, the first coded character, is keyed.
    rig.clock.timeText = QStringLiteral("10:01:05");
    tick();
    tick();
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("0")) << "word spaces make no minute test";
    tick();
    EXPECT_EQ(rig.controls.Label2[2]->text(), QStringLiteral("10:01:05"));
}

} // namespace
