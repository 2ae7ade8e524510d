/*
 * Tests the error advice table and ErrorReporter. chooseAdvice picks advice by error number, lets
 * a context containing "problem" in any case win, and otherwise returns the advice it is given.
 * trap runs a callable, and on a RunTimeError fills the error window, beeps and clears both the
 * context and the advice. It then runs any exit steps and closes files opened inside the failed
 * call. Exit_Click and the context's double click are also covered.
 */
#include "CoreRig.h"
#include "errors/Advice.h"
#include "errors/ErrorReporter.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// number and context are passed to chooseAdvice, with "left over" as the current advice; advice is
// the expected result.
struct AdviceCase {
    const char* name;
    int number;
    const char* context;
    const char* advice;
};

class AdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTest, ChoosesByNumberAndLetsAProblemContextWin)
{
    const AdviceCase& c = GetParam();
    // Unlisted numbers such as 52 return the third argument, and "PROBLE" is one letter short of
    // the word that would win.
    EXPECT_EQ(chooseAdvice(c.number, QString::fromLatin1(c.context), QStringLiteral("left over")),
              QString::fromLatin1(c.advice));
}

// Several numbers share advice: 68 and 71, and also 70 and 75.
INSTANTIATE_TEST_SUITE_P(
    Table, AdviceTest,
    ::testing::Values(
        AdviceCase{"overflow6", 6, "", "You appear to have found an excessively large number"},
        AdviceCase{"deviceUnavailable68", 68, "", "Drive not ready"},
        AdviceCase{"diskNotReady71", 71, "", "Drive not ready"},
        AdviceCase{"fileNotFound53", 53, "C:\\A.TXT", "File not found at stated location"},
        AdviceCase{"deviceIo57", 57, "", "There may be something wrong with your disk"},
        AdviceCase{"permissionDenied70", 70, "", "Are you trying to write to a Read-Only disk?"},
        AdviceCase{"pathFileAccess75", 75, "", "Are you trying to write to a Read-Only disk?"},
        AdviceCase{"pathNotFound76", 76, "", "File Path not found. If you are in Directory and the filter is On, click it Off"},
        AdviceCase{"problemContextWins53", 53, "Problem Trying to Change Drive", "Drive not ready or your disk is corrupted"},
        AdviceCase{"problemContextAnyCase76", 76, "pRoBlEm here", "Drive not ready or your disk is corrupted"},
        AdviceCase{"shortOfProblemKeepsAdvice", 52, "PROBLE", "left over"},
        AdviceCase{"otherNumberKeepsAdvice", 52, "C:\\TEXTS", "left over"}),
    [](const ::testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

// The reporter as the program builds it, on the real error window, with the advice
// a start-up leaves for the first report.
class ErrorReport : public ::testing::Test {
protected:
    ErrorReport() { rig.state.ErrorAdvice = startupAdvice(); }

    ErrorControls& window() { return errorWindow.controls(); }
    // The context is set before throwing, as the program does, so the report can show it in
    // Label7.
    void fail(int number, const QString& context)
    {
        rig.state.ErrorContext = context;
        reporter.trap([number] { throw RunTimeError::withNumber(number); });
    }

    CoreRig rig;
    ErrorWindow errorWindow;
    // rig and errorWindow are declared first, so they exist when the reporter is built from them;
    // window() reads the same controls the reporter fills.
    ErrorReporter reporter{rig.errorNote, rig.state, errorWindow.controls(), rig.controls, rig.desktop};
};

TEST_F(ErrorReport, FillsTheWindowAndClearsBothTexts)
{
    // For 76, Label2 gets the description, Label3 the number, Label7 the context and Label1 the
    // advice chosen for 76.
    fail(76, QStringLiteral("C:\\TEXTS\\MORSE.TXT"));

    EXPECT_TRUE(errorWindow.isVisible());
    EXPECT_EQ(rig.desktop.beeps, 1);
    EXPECT_EQ(window().Label2->text(), QStringLiteral("Path not found"));
    EXPECT_EQ(window().Label3->text(), QStringLiteral("Error number 76"));
    EXPECT_EQ(window().Label7->text(), QStringLiteral("C:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(window().Label1->text(),
              QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off"));
    EXPECT_TRUE(rig.state.ErrorContext.isEmpty());
    EXPECT_TRUE(rig.state.ErrorAdvice.isEmpty());
}

// 52 has no advice of its own, so the first report shows the start-up advice and clears it, and
// the second shows an empty text.
TEST_F(ErrorReport, TheStartupAdviceIsShownOnceThenNothing)
{
    fail(52, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(window().Label1->text(), startupAdvice());

    fail(52, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(window().Label1->text(), QString());
}

TEST_F(ErrorReport, RunsTheExitStepsAfterTheReportAndClosesTheFailedFilesOnly)
{
    rig.files.files[QStringLiteral("Sending.txt")] = "AB\r\n";
    rig.files.files[QStringLiteral("Other.txt")] = "X\r\n";
    rig.activityFiles.sending = rig.files.openForReading(QStringLiteral("Sending.txt"));
    bool exitStepsRan = false;

    // Other.txt is opened inside the failing call and Missing.txt then raises 53; the sending
    // file, opened before trap, must survive and still read from its first line.
    reporter.trap(
        [this] {
            auto other = rig.files.openForReading(QStringLiteral("Other.txt"));
            rig.files.openForReading(QStringLiteral("Missing.txt"));
        },
        [&] { exitStepsRan = true; });

    EXPECT_TRUE(exitStepsRan);
    EXPECT_EQ(window().Label3->text(), QStringLiteral("Error number 53"));
    EXPECT_EQ(rig.files.openCount(), 1) << "only the text being sent stays open";
    EXPECT_EQ(rig.activityFiles.sending->readLine(), QStringLiteral("AB"));
}

TEST_F(ErrorReport, OkHidesTheWindowAndShowsTheMainWindow)
{
    // The main window is hidden first, so only Exit_Click can make it visible.
    rig.window.hide();
    fail(53, QString());

    reporter.Exit_Click();

    EXPECT_FALSE(errorWindow.isVisible());
    EXPECT_TRUE(rig.window.isVisible());
}

TEST_F(ErrorReport, DoubleClickOnTheContextShowsTheCurrentSlotsPath)
{
    // The first double click comes before any slot has a path; each click adds one box and one
    // beep.
    reporter.Label7_DblClick();
    rig.state.FileSlot = 0;
    rig.state.SlotPath[0] = QStringLiteral("C:\\TEXTS\\MORSE.TXT");
    reporter.Label7_DblClick();

    ASSERT_EQ(rig.desktop.boxes.size(), 2u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Full path name = \r\rNo File Selected Yet"));
    EXPECT_EQ(rig.desktop.boxes[1].text, QStringLiteral("Full path name = \r\rC:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(rig.desktop.boxes[1].icon, MessageIcon::Information);
    EXPECT_EQ(rig.desktop.beeps, 2);
}

} // namespace
