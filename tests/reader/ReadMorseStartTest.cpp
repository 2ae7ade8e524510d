/*
 * Tests how the reader starts a recording when Read Morse is clicked. It names the recording file
 * from the date and the time, which the rig fixes at 12-25-2003 09:05:07. One case refuses to
 * start while another mode runs. Others reset the decoder's counters but keep the learnt speed,
 * and report a failure to create the file. Each test builds a fresh ReaderRig, so no file, clock
 * or mode carries over between tests.
 */
#include "ReaderRig.h"

#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/files/NameOrder.h"
#include "reader/RecordingName.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The date comes in as month-day-year. From "12-25-2003" and "09:05:07" the name holds 25, 12, 03,
// then 09, 05, 07, each in two digits.
TEST(RecordingFileName, TakesDayMonthYearThenHourMinuteSecond)
{
    EXPECT_EQ(RecordingFileName(QStringLiteral("12-25-2003"), QStringLiteral("09:05:07")),
              QStringLiteral("Velkor251203090507.txt"));
    EXPECT_EQ(RecordingFileName(QStringLiteral("01-02-2099"), QStringLiteral("23:59:58")),
              QStringLiteral("Velkor020199235958.txt"));
}

TEST(RecordingFileName, NumbersALaterRecordingOfTheSameSecondToListAfterTheFirst)
{
    const QString first = RecordingFileName(QStringLiteral("12-25-2003"), QStringLiteral("09:05:07"));
    const QString second = RecordingFileName(QStringLiteral("12-25-2003"), QStringLiteral("09:05:07"), 2);
    EXPECT_EQ(RecordingFileName(QStringLiteral("12-25-2003"), QStringLiteral("09:05:07"), 1), first);
    EXPECT_EQ(second, QStringLiteral("Velkor251203090507_2.txt"));
    EXPECT_TRUE(sortsBefore(first, second));
    EXPECT_TRUE(sortsBefore(second, RecordingFileName(QStringLiteral("12-25-2003"), QStringLiteral("09:05:08"))));
}

// The rig's clock stays on the same second, so a second start asks for the same name again. The
// upper-case key is read back below under the program's spelling, so the test expects names to
// clash regardless of case. The start must pass over both the first recording and the foreign "_2"
// file and leave each unchanged.
TEST(ReadMorse, ARecordingStartedInTheSameSecondAsAnotherReplacesNothing)
{
    ReaderRig rig;
    rig.reader.ReadMorse_Click();
    rig.stopHandler.StopIt_Click();
    const QByteArray first = rig.files.contents(ReaderRig::recordingName());
    ASSERT_TRUE(first.startsWith(ReaderRig::firstLine()));
    rig.files.files[QStringLiteral("VELKOR251203090507_2.TXT")] = "someone else's\r\n";

    rig.reader.ReadMorse_Click();

    EXPECT_EQ(rig.files.contents(ReaderRig::recordingName()), first);
    EXPECT_EQ(rig.files.contents(QStringLiteral("Velkor251203090507_2.txt")), QByteArray("someone else's\r\n"));
    EXPECT_EQ(rig.files.contents(QStringLiteral("Velkor251203090507_3.txt")), ReaderRig::firstLine());
    EXPECT_EQ(rig.controls.Label3->text(),
              QStringLiteral("Saving input to Velkor folder as file:  Velkor251203090507_3.txt"));
    EXPECT_EQ(rig.state.Mode, Modes::Reading);
    EXPECT_FALSE(rig.errorWindow.isVisible());
}

// The values set up front stand for what an earlier recording and the display leave behind. The
// checks split them into what a start clears and what it keeps.
TEST(ReadMorse, StartsReadingIntoANewRecording)
{
    ReaderRig rig;
    Velkor1& state = rig.state;
    MainControls& c = rig.controls;
    // What a previous recording and the display leave behind.
    rig.setThresholds(60000, 60000, 210000);
    state.RxSpaceCount = 210000;
    state.RxShortestMark = 30000;
    state.RxElementsSinceAdapt = 7;
    state.RxElementCount = 3;
    state.RxMarkCount = 12;
    state.RxCodeBits = 5;
    state.RxPrevSample = 64;
    state.MinuteWords = 2.4;
    state.WorkText = QStringLiteral("old block");
    state.ShownText = QStringLiteral("old shown");
    c.Text1->setPlainText(QStringLiteral("old display"));
    rig.files.files[QStringLiteral("Sending.txt")] = "AB\r\n";
    rig.activityFiles.sending = rig.files.openForReading(QStringLiteral("Sending.txt"));

    rig.reader.ReadMorse_Click();

    EXPECT_EQ(state.Mode, Modes::Reading);
    EXPECT_EQ(rig.files.contents(ReaderRig::recordingName()), ReaderRig::firstLine());
    // The sending file opened above must be closed by the start.
    EXPECT_EQ(rig.files.openCount(), 1) << "only the recording stays open";
    EXPECT_TRUE(c.Label3->isVisible());
    EXPECT_EQ(c.Label3->text(), QStringLiteral("Saving input to Velkor folder as file:  Velkor251203090507.txt"));
    EXPECT_EQ(c.ReadMorse->backColour(), Colours::Cyan);
    EXPECT_EQ(c.Start->backColour(), Colours::ButtonFace);
    EXPECT_EQ(c.StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(c.Label2[0]->text(), QStringLiteral("09:05:07"));
    // Only the first Label2 gets the start time; the other three read "Not read".
    for (std::size_t index = 1; index < 4; ++index)
        EXPECT_EQ(c.Label2[index]->text(), QStringLiteral("Not read")) << index;
    EXPECT_TRUE(c.Label7->isVisible());
    EXPECT_TRUE(c.Text1->toPlainText().isEmpty());
    EXPECT_TRUE(c.Timer1->isActive());
    EXPECT_TRUE(state.WorkText.isEmpty());
    EXPECT_TRUE(state.ShownText.isEmpty());
    EXPECT_TRUE(state.ErrorContext.isEmpty());

    EXPECT_EQ(state.MinuteWords, 0);
    EXPECT_EQ(state.RxElementsSinceAdapt, 0);
    EXPECT_EQ(state.RxPrevSample, 0);
    EXPECT_EQ(state.RxElementCount, 0);
    EXPECT_EQ(state.RxMarkCount, 0);
    EXPECT_EQ(state.RxCodeBits, 0);
    // The shortest mark goes back to 100000 rather than 0, so that the first real mark can only
    // lower it.
    EXPECT_EQ(state.RxShortestMark, 100000);
    // The speed learnt before carries over, and so does the silence.
    EXPECT_EQ(state.RxDahThreshold, 60000);
    EXPECT_EQ(state.RxLetterThreshold, 60000);
    EXPECT_EQ(state.RxWordThreshold, 210000);
    EXPECT_EQ(state.RxSpaceCount, 210000);
    EXPECT_FALSE(rig.errorWindow.isVisible());
}

// A running mode makes the click beep and show Label14. The mode, the files and the timer stay as
// they were.
TEST(ReadMorse, WhileAModeRunsIsRefusedAndCreatesNothing)
{
    ReaderRig rig;
    rig.state.Mode = Modes::Paris;
    const int beepsBefore = rig.desktop.beeps;
    const auto filesBefore = rig.files.files;

    rig.reader.ReadMorse_Click();

    EXPECT_EQ(rig.desktop.beeps, beepsBefore + 1);
    EXPECT_TRUE(rig.controls.Label14->isVisible());
    EXPECT_EQ(rig.state.Mode, Modes::Paris);
    EXPECT_EQ(rig.files.files, filesBefore) << "no recording is created";
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_FALSE(rig.controls.Label3->isVisible());
}

// One way that creating the recording can fail. name becomes the test's name, sabotage is applied
// to the fake files before the click, and errorNumber is the number the error window must show.
struct CreationFailure {
    const char* name;
    std::function<void(FakeFileAccess&)> sabotage;
    int errorNumber;
};

class RecordingCreationFailure : public ::testing::TestWithParam<CreationFailure> {};

// In both cases the window names the recording. Nothing stays open or written, and the buttons are
// back in their idle colours.
TEST_P(RecordingCreationFailure, IsReportedWithTheFileNameAndReturnsToIdle)
{
    ReaderRig rig;
    GetParam().sabotage(rig.files);

    rig.reader.ReadMorse_Click();

    ErrorControls& window = rig.errorWindow.controls();
    EXPECT_TRUE(rig.errorWindow.isVisible());
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number %1").arg(GetParam().errorNumber));
    EXPECT_EQ(window.Label7->text(), ReaderRig::recordingName());
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_EQ(rig.files.openCount(), 0);
    EXPECT_TRUE(rig.files.contents(ReaderRig::recordingName()).isEmpty()) << "nothing written";
    EXPECT_FALSE(rig.controls.Timer1->isActive());
    EXPECT_FALSE(rig.controls.Label3->isVisible());
    EXPECT_EQ(rig.controls.ReadMorse->backColour(), Colours::Green);
    EXPECT_EQ(rig.controls.StopIt->backColour(), Colours::ButtonFace);
}

// ReadOnlyFolder fails the open itself. DiskFull lets the open succeed and fails the write of the
// first line, so the file must also be closed again.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingCreationFailure,
    ::testing::Values(
        CreationFailure{"ReadOnlyFolder",
                        [](FakeFileAccess& files) { files.failOpen(ReaderRig::recordingName(), ErrorNumber::PermissionDenied); },
                        ErrorNumber::PermissionDenied},
        CreationFailure{"DiskFull", [](FakeFileAccess& files) { files.failWrites = true; }, ErrorNumber::DiskFull}),
    [](const ::testing::TestParamInfo<CreationFailure>& info) { return std::string(info.param.name); });

} // namespace
