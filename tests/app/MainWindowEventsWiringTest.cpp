/*
 * Checks that main-window and error-window events reach their handlers. The cases cover the Label9
 * double-click notice, closing the window against Quit, the slider and port buttons while a mode
 * runs, and the error window's OK and context double-click. Each case uses a fresh TestSystem and
 * reads the effects from its fake desktop, files and port.
 */
#include "TestSystem.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "platform/runtime/RunTimeError.h"
#include "windows/ErrorWindow.h"
#include "windows/MainWindow.h"

#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowEvents, FileNameDoubleClickShowsSlotZerosPathInEveryMode)
{
    // Two modes, one idle and one running, show that the notice ignores the mode.
    for (int mode : {Modes::Idle, Modes::Reading}) {
        TestSystem t;
        t.state().Mode = mode;
        t.state().FileSlot = 1; // the notice always shows slot 0

        emit t.controls().Label9->doubleClicked();

        ASSERT_EQ(t.desktop.boxes.size(), 1u);
        // The notice shows slot 0's path, here the no-file placeholder, padded with four trailing
        // spaces.
        EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("Full path name =\r\rNo File Selected Yet    "));
        EXPECT_EQ(t.desktop.boxes[0].icon, MessageIcon::Information);
        EXPECT_EQ(t.desktop.beeps, 1);
        EXPECT_FALSE(t.controls().Label14->isVisible()) << "no busy guard";
    }
}

TEST(MainWindowEvents, ClosingTheWindowEndsTheProgramAsQuitDoes)
{
    // Both ways out run the same checks: the title bar's close and the Quit button.
    for (bool fromTitleBar : {false, true}) {
        TestSystem t;
        t.state().Mode = Modes::Reading;
        // A recording is left open with data in it, so the test can see that quitting closes it
        // and appends nothing.
        t.system.activityFiles().recording = t.files.createForWriting(QStringLiteral("Velkor251203090507.txt"));
        t.system.activityFiles().recording->write(QStringLiteral("sos "));

        if (fromTitleBar)
            t.system.mainWindow().close();
        else
            t.controls().Quit->click();

        EXPECT_TRUE(t.programEnded);
        EXPECT_EQ(t.files.openCount(), 0);
        EXPECT_EQ(t.files.contents(QStringLiteral("Velkor251203090507.txt")), QByteArray("sos "))
            << "quitting writes no closing line";
        // 888 is 378h; the last write leaves that port at 0, so the key is up.
        EXPECT_EQ(t.port.writes().back().address, 888);
        EXPECT_EQ(t.port.writes().back().value, 0);
    }
}

TEST(MainWindowEvents, TheSliderAndThePortButtonsActWhileAModeRuns)
{
    TestSystem t;
    t.state().Mode = Modes::Paris;

    t.controls().HScroll1->setValue(3);
    t.controls().Option1[1]->click();

    // For example, slider 3 at Rate r gives an element length of 3r.
    EXPECT_EQ(t.state().ElementLength[0], 3 * t.state().Rate) << "the slider reaches the keyer";
    // Option1[1] chooses 632, which is 278h.
    EXPECT_EQ(t.state().PortData, 632) << "the port button reaches the port choice";
    EXPECT_TRUE(t.files.contents(QStringLiteral("VelkorSettings.txt")).startsWith(" 632\r\n"))
        << "and the settings are saved";
    EXPECT_EQ(t.desktop.beeps, 0);
    EXPECT_FALSE(t.controls().Label14->isVisible()) << "neither is guarded";
}

TEST(ErrorWindowEvents, OkAndTheContextDoubleClickReachTheReporter)
{
    TestSystem t;
    // trap runs the throwing lambda and reports the error, which shows the error window.
    t.system.errorReporter().trap([] { throw RunTimeError::withNumber(ErrorNumber::FileNotFound); });
    ErrorWindow& window = t.system.errorWindow();
    ASSERT_TRUE(window.isVisible());

    emit window.controls().Label7->doubleClicked();
    // Exit is the window's OK: it hides the error window, and the main window stays shown.
    window.controls().Exit->click();

    ASSERT_EQ(t.desktop.boxes.size(), 1u);
    EXPECT_TRUE(t.desktop.boxes[0].text.startsWith(QStringLiteral("Full path name = ")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(t.system.mainWindow().isVisible());
}

} // namespace
