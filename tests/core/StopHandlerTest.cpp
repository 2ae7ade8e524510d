/*
 * Tests StopIt_Click in every mode. Stop returns to Idle, gives the action buttons their ready
 * colours, hides the running labels, stops the timer, clears the work text and closes both
 * activity files. It keys up every port written and appends an ending line to the recording only
 * in Reading mode. It leaves the display, the word counters and the listing choice alone. Further
 * cases cover stopping while idle, a recording that cannot be written, and DimButtons itself.
 */
#include "CoreRig.h"
#include "ModeNames.h"
#include "core/DimButtons.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Object names looked up with findChild: the first list must turn green after Stop, the second
// cyan.
const char* const ReadyButtons[] = {"ReadMorse", "Start", "Paris", "SendAll", "TextKey", "MorseKey", "SetRate"};
const char* const SelectedButtons[] = {"VelkorDirectory(0)", "ViewText", "EditScales"};

ColourButton* button(CoreRig& rig, const char* name)
{
    // findChild gives null for a name with no matching child.
    return rig.window.findChild<ColourButton*>(QString::fromLatin1(name));
}

// A running mode as its start handler would leave it, with both activity files open.
void startMode(CoreRig& rig, int mode)
{
    MainControls& c = rig.controls;
    rig.state.Mode = mode;
    // Dimming as a start does, so Stop must undo it.
    DimButtons(rig.state, c, rig.errorNote);
    c.Start->setBackColour(rig.state.ColourSelected);
    c.Label3->show();
    c.Label14->show();
    c.Label7->show();
    c.Timer1->start();
    rig.state.WorkText = QStringLiteral("PARIS ");
    rig.state.TextPos = 3;
    // Unread lines are left in the sending file and "paris " in the recording, so the test can see
    // what Stop does to each.
    rig.files.files[QStringLiteral("Sending.txt")] = "AB\r\nC\r\n";
    rig.activityFiles.sending = rig.files.openForReading(QStringLiteral("Sending.txt"));
    rig.activityFiles.recording = rig.files.createForWriting(QStringLiteral("Velkor251203090507.txt"));
    rig.activityFiles.recording->write(QStringLiteral("paris "));
    c.Text1->setPlainText(QStringLiteral("shown text"));
    c.Label2[1]->setText(QStringLiteral("12"));
    // Counters and ListShown get values that differ from a fresh state, so the test can show that
    // Stop keeps them.
    rig.state.MinuteWords = 1.4;
    rig.state.TotalWords = 7;
    rig.state.MinuteStamp = QStringLiteral("05");
    rig.state.ListShown = 1;
}

class StopHandlerTest : public ::testing::TestWithParam<int> {};

TEST_P(StopHandlerTest, ReturnsEveryModeToIdle)
{
    const int mode = GetParam();
    CoreRig rig;
    // The main window is activated so that isVisible on the labels tests their own visibility
    // rather than a hidden parent's.
    rig.activateMainWindow();
    startMode(rig, mode);
    // PortData is changed after the start, so the key-up must go to the current data address, 632.
    rig.state.PortData = 632;

    rig.stopHandler.StopIt_Click();

    for (const char* name : ReadyButtons)
        EXPECT_EQ(button(rig, name)->backColour(), Colours::Green) << name;
    for (const char* name : SelectedButtons)
        EXPECT_EQ(button(rig, name)->backColour(), Colours::Cyan) << name;
    EXPECT_EQ(rig.controls.StopIt->backColour(), Colours::ButtonFace);
    EXPECT_FALSE(rig.controls.Label3->isVisible());
    EXPECT_FALSE(rig.controls.Label14->isVisible());
    EXPECT_FALSE(rig.controls.Label7->isVisible());
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_TRUE(rig.state.WorkText.isEmpty());
    EXPECT_EQ(rig.files.openCount(), 0);
    EXPECT_EQ(rig.state.TextPos, 0);
    ASSERT_FALSE(rig.port.writes().empty());
    EXPECT_EQ(rig.port.writes().back().address, 632);
    EXPECT_EQ(rig.port.writes().back().value, 0);
    EXPECT_EQ(rig.state.Mode, Modes::Idle);

    // Only a Reading stop appends a CR LF and an ending line with the recording's time; other
    // modes leave the file as written.
    const QByteArray expectedRecording = mode == Modes::Reading
        ? QByteArray("paris \r\nRecording ended 09:05:07 12-25-2003\r\n")
        : QByteArray("paris ");
    EXPECT_EQ(rig.files.contents(QStringLiteral("Velkor251203090507.txt")), expectedRecording);

    // Stop leaves the display, the counters and the listing choice alone.
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("shown text"));
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 1.4);
    EXPECT_DOUBLE_EQ(rig.state.TotalWords, 7);
    EXPECT_EQ(rig.state.MinuteStamp, QStringLiteral("05"));
    EXPECT_EQ(rig.state.ListShown, 1);
}

// Range excludes its upper bound, so KeyboardKey + 1 runs every mode from Idle through
// KeyboardKey, named by modeName.
INSTANTIATE_TEST_SUITE_P(EveryMode, StopHandlerTest, ::testing::Range(Modes::Idle, Modes::KeyboardKey + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return modeName(info.param); });

TEST(StopHandler, WhileIdleRestoresTheLookAndKeysUpWithoutWritingFiles)
{
    CoreRig rig;
    const std::size_t writesBefore = rig.port.writes().size();
    const auto filesBefore = rig.files.files;
    // Label14 is shown first so the test can see Stop hide it even while idle.
    rig.controls.Label14->show();

    EXPECT_NO_THROW(rig.stopHandler.StopIt_Click()) << "nothing to report";

    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Label14->isVisible());
    // Exactly one port write, the key-up, and the file map compares equal to its copy, so nothing
    // was created or written.
    EXPECT_EQ(rig.port.writes().size(), writesBefore + 1);
    EXPECT_EQ(rig.files.files, filesBefore) << "no file is written";
}

TEST(StopHandler, KeysUpEveryPortWrittenNotOnlyTheCurrentOne)
{
    CoreRig rig;
    rig.port.Out32(888, 1); // keyed down before the port was changed
    // 0x41 has the key bit (bit 0) set together with another data bit.
    rig.port.Out32(956, 0x41);
    rig.state.PortData = 632;

    rig.stopHandler.StopIt_Click();

    // 632 was never written and reads 0; 888 had only the key bit and is back to 0.
    EXPECT_EQ(rig.port.Inp32(632), 0);
    EXPECT_EQ(rig.port.Inp32(888), 0);
    EXPECT_EQ(rig.port.Inp32(956), 0x40) << "the other data bits stay as last written";
}

TEST(StopHandler, ARecordingThatCannotBeWrittenIsRaisedAfterTheModeHasEnded)
{
    CoreRig rig;
    startMode(rig, Modes::Reading);
    // failWrites makes the ending line fail to write, after the mode has already been ended.
    rig.files.failWrites = true;

    EXPECT_THROW(rig.stopHandler.StopIt_Click(), RunTimeError) << "raised for the caller to report";

    // Even though the error is thrown, the mode is Idle, the files are closed and the last port
    // write keys up.
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_EQ(rig.files.openCount(), 0);
    EXPECT_EQ(rig.port.writes().back().value, 0);
}

TEST(DimButtons, DimsTheActionButtonsLeavesThemEnabledAndClearsTheContext)
{
    CoreRig rig;
    rig.state.ErrorContext = QStringLiteral("C:\\TEXTS");

    // DimButtons takes the error note, and the final check shows it clears ErrorContext.
    DimButtons(rig.state, rig.controls, rig.errorNote);

    for (const char* name : {"Start", "Paris", "SendAll", "ReadMorse", "TextKey", "MorseKey",
                             "VelkorDirectory(0)", "ViewText", "SetRate", "EditScales"}) {
        // Each action button is dimmed to ButtonFace but stays enabled, so it can still be clicked
        // while a mode runs.
        EXPECT_EQ(button(rig, name)->backColour(), Colours::ButtonFace) << name;
        EXPECT_TRUE(button(rig, name)->isEnabled()) << name;
    }
    EXPECT_EQ(rig.controls.StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(rig.controls.Command1->backColour(), Colours::Green) << "listing buttons keep their colours";
    EXPECT_EQ(rig.controls.Quit->backColour(), Colours::Yellow);
    EXPECT_TRUE(rig.state.ErrorContext.isEmpty());
}

} // namespace
