#include "TestSystem.h"
#include "errors/Advice.h"
#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "windows/MainWindow.h"

#include <gtest/gtest.h>

namespace {

struct AdviceCase {
    int number;
    const char* context;
    const char* advice;
};

class AdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTest, ChoosesByNumberAndLetsAProblemContextWin)
{
    const AdviceCase& c = GetParam();
    EXPECT_EQ(chooseAdvice(c.number, QString::fromLatin1(c.context), QStringLiteral("left over")),
              QString::fromLatin1(c.advice));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdviceTest,
    ::testing::Values(
        AdviceCase{6, "", "You appear to have found an excessively large number"},
        AdviceCase{68, "", "Drive not ready"},
        AdviceCase{71, "", "Drive not ready"},
        AdviceCase{53, "C:\\A.TXT", "File not found at stated location"},
        AdviceCase{57, "", "There may be something wrong with your disk"},
        AdviceCase{70, "", "Are you trying to write to a Read-Only disk?"},
        AdviceCase{75, "", "Are you trying to write to a Read-Only disk?"},
        AdviceCase{76, "", "File Path not found. If you are in Directory and the filter is On, click it Off"},
        AdviceCase{53, "Problem Trying to Change Drive", "Drive not ready or your disk is corrupted"},
        AdviceCase{76, "pRoBlEm here", "Drive not ready or your disk is corrupted"},
        AdviceCase{52, "PROBLE", "left over"},
        AdviceCase{52, "C:\\TEXTS", "left over"}));

class ErrorReport : public ::testing::Test {
protected:
    ErrorControls& window() { return t.system.errorWindow().controls(); }
    void fail(int number, const QString& context)
    {
        t.state().ErrorContext = context;
        t.system.errorReporter().trap([number] { throw RunTimeError::withNumber(number); });
    }

    TestSystem t;
};

TEST_F(ErrorReport, FillsTheWindowAndClearsBothTexts)
{
    fail(76, QStringLiteral("C:\\TEXTS\\MORSE.TXT"));

    EXPECT_TRUE(t.system.errorWindow().isVisible());
    EXPECT_EQ(t.desktop.beeps, 1);
    EXPECT_EQ(window().Label2->text(), QStringLiteral("Path not found"));
    EXPECT_EQ(window().Label3->text(), QStringLiteral("Error number 76"));
    EXPECT_EQ(window().Label7->text(), QStringLiteral("C:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(window().Label1->text(),
              QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off"));
    EXPECT_TRUE(t.state().ErrorContext.isEmpty());
    EXPECT_TRUE(t.state().ErrorAdvice.isEmpty());
}

TEST_F(ErrorReport, TheStartupAdviceIsShownOnceThenNothing)
{
    fail(52, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(window().Label1->text(), startupAdvice());

    fail(52, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(window().Label1->text(), QString());
}

TEST_F(ErrorReport, RunsTheExitStepsAfterTheReportAndClosesTheFailedFilesOnly)
{
    t.files.files[QStringLiteral("Sending.txt")] = "AB\r\n";
    t.files.files[QStringLiteral("Other.txt")] = "X\r\n";
    t.system.activityFiles().sending = t.files.openForReading(QStringLiteral("Sending.txt"));
    bool exitStepsRan = false;

    t.system.errorReporter().trap(
        [this] {
            auto other = t.files.openForReading(QStringLiteral("Other.txt"));
            t.files.openForReading(QStringLiteral("Missing.txt"));
        },
        [&] { exitStepsRan = true; });

    EXPECT_TRUE(exitStepsRan);
    EXPECT_EQ(window().Label3->text(), QStringLiteral("Error number 53"));
    EXPECT_EQ(t.files.openCount(), 1) << "only the text being sent stays open";
    EXPECT_EQ(t.system.activityFiles().sending->readLine(), QStringLiteral("AB"));
}

TEST_F(ErrorReport, OkHidesTheWindowAndShowsTheMainWindow)
{
    t.system.mainWindow().hide();
    fail(53, QString());

    window().Exit->click();

    EXPECT_FALSE(t.system.errorWindow().isVisible());
    EXPECT_TRUE(t.system.mainWindow().isVisible());
}

TEST_F(ErrorReport, DoubleClickOnTheContextShowsTheCurrentSlotsPath)
{
    emit window().Label7->doubleClicked();
    t.state().FileSlot = 0;
    t.state().SlotPath[0] = QStringLiteral("C:\\TEXTS\\MORSE.TXT");
    emit window().Label7->doubleClicked();

    ASSERT_EQ(t.desktop.boxes.size(), 2u);
    EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("Full path name = \r\rNo File Selected Yet"));
    EXPECT_EQ(t.desktop.boxes[1].text, QStringLiteral("Full path name = \r\rC:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(t.desktop.boxes[1].icon, MessageIcon::Information);
    EXPECT_EQ(t.desktop.beeps, 2);
}

} // namespace
