/*
 * Runs the timer dispatch against a keyer whose executor only queues the steps it is handed, so
 * the test decides when each step ends. It checks that ticks hand steps only while at most one
 * waits behind the one being keyed, that the timer pauses and restarts with the keyer's readiness,
 * that a text file ends only after its last step is keyed, and that a keying failure is reported
 * as a failed tick is.
 */
#include "SourcesFixture.h"
#include "core/KeyingExecutor.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/ErrorControls.h"

#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Keys nothing until the test lets the front step end, as a busy keying thread would.
class HeldKeying : public KeyingExecutor {
public:
    void hand(KeyingStep step) override { steps.push_back(std::move(step)); }
    // Ready while at most one step is queued, that is one being keyed and none waiting.
    bool readyForNextStep() override { return steps.size() <= 1; }
    bool keying() override { return !steps.empty(); }
    bool keyUpAfterCurrentStep(std::int16_t) override { return false; }
    bool keyUpAtOnce(std::int16_t) override { return false; }
    void abort() override {}
    void waitOutPending() override {}
    std::int64_t silenceEnds() override { return 0; }

    // Plays the part of the keying thread finishing the step at the front.
    void endFrontStep() { steps.pop_front(); }

    std::deque<KeyingStep> steps;
};

// The sources on a keyer whose steps are held.
class KeyingHandOverTest : public SourcesFixture {
protected:
    HeldKeying held;
    // A keyer, dispatch and sources of their own, built on the held executor instead of the
    // fixture's.
    Keyer keyer{{rig.state, rig.state, rig.state}, held, rig.clock, rig.sendingView};
    TimerDispatch heldDispatch{rig.state, *rig.controls.Timer1, keyer, errorReporter};
    SourceWiring heldWiring{rig.controls, keyer, rig.sendingView, rig.guard, heldDispatch, rig.state};
    TextFileSource heldTextFile{heldWiring,        rig.state, rig.state,  rig.activityFiles,
                                rig.files,         rig.desktop, rig.stopHandler};
    ParisSource heldParis{heldWiring, rig.state, rig.stopHandler};
};

TEST_F(KeyingHandOverTest, ATickHandsAStepOnlyWhileNoneWaitsBeyondTheOneKeyed)
{
    heldParis.Paris_Click();

    heldDispatch.Timer1_Timer();
    heldDispatch.Timer1_Timer();
    heldDispatch.Timer1_Timer();

    // The third tick finds two steps queued, so it hands nothing and stops the timer.
    ASSERT_EQ(held.steps.size(), 2u) << "one keyed, one waiting; the third tick waits";
    EXPECT_EQ(held.steps.front().size(), 2u * (4 + 2 + 3 + 2 + 3) + 5 + 1) << "the word and its gap are one step";
    EXPECT_EQ(rig.controls.Text1->toPlainText(), QStringLiteral("PARIS PARIS PARIS "));
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 2.0);
    EXPECT_FALSE(rig.controls.Timer1->isActive()) << "the ticks pause until the keyer is ready";

    held.endFrontStep();
    // Once the front step ends, readiness restarts the timer, and the next tick hands one more
    // step and counts one more word.
    heldDispatch.keyerReady();
    EXPECT_TRUE(rig.controls.Timer1->isActive());
    heldDispatch.Timer1_Timer();
    EXPECT_EQ(held.steps.size(), 2u);
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 3.0);
}

TEST_F(KeyingHandOverTest, TheKeyerBeingReadyAfterStopStartsNoTicks)
{
    heldParis.Paris_Click();
    for (int i = 0; i < 3; ++i)
        heldDispatch.Timer1_Timer();
    // Stop ends the mode, so readiness afterwards must not restart the timer.
    rig.stopHandler.StopIt_Click();

    held.endFrontStep();
    heldDispatch.keyerReady();

    EXPECT_FALSE(rig.controls.Timer1->isActive());
}

TEST_F(KeyingHandOverTest, TheTextFileEndsOnlyOnceItsLastCharacterIsKeyed)
{
    rig.files.files[QStringLiteral("MORSE.TXT")] = "A\r\n";
    rig.state.SlotPath[0] = QStringLiteral("MORSE.TXT");
    heldTextFile.Start_Click();
    heldDispatch.Timer1_Timer(); // A
    heldDispatch.Timer1_Timer(); // the word space after the line
    held.endFrontStep();

    // With the letter done but the word space still queued, the tick keeps the mode and shows no
    // box.
    heldDispatch.Timer1_Timer();
    EXPECT_EQ(rig.state.Mode, Modes::TextFile) << "the word space is still being keyed";
    EXPECT_TRUE(rig.desktop.boxes.empty());

    held.endFrontStep();
    // Only after the last step ends does a tick end the mode and show the ended box.
    heldDispatch.Timer1_Timer();
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Transmission ended"));
}

TEST_F(KeyingHandOverTest, AFailureWhileKeyedIsReportedAndEndsTheModeAsAFailedTickDoes)
{
    heldParis.Paris_Click();
    heldDispatch.Timer1_Timer();

    // The failure arrives from the keying side, not from a tick.
    heldDispatch.keyingFailed(RunTimeError::withNumber(ErrorNumber::DeviceIoError));

    EXPECT_TRUE(errorWindow.isVisible());
    EXPECT_EQ(errorWindow.controls().Label3->text(), QStringLiteral("Error number 57"));
    EXPECT_EQ(rig.state.Mode, Modes::Idle);
    EXPECT_FALSE(rig.controls.Timer1->isActive());
}

} // namespace
