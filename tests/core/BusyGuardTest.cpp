/*
 * Checks the busy guard that decides whether a user action may start. In the running modes every
 * case refuses the action with one beep, shows the busy notice Label14, puts the focus on StopIt
 * and leaves the mode unchanged. When idle, each action is admitted silently, and the focus moves
 * to Stop only for the actions marked so. refusalCases builds the action-by-mode matrix, leaving
 * out the one pair the guard passes on. Each case builds a fresh CoreRig, so beeps, boxes and
 * focus start clean.
 */
#include "CoreRig.h"
#include "ModeNames.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct GuardedCase {
    const char* name;
    GuardedAction action;
    // When the action is admitted while idle, this says whether the focus ends on StopIt.
    bool focusesStopBeforeTest; // otherwise the focus moves to Stop only on refusal
};

const GuardedCase GuardedCases[] = {
    {"SendTextFile", GuardedAction::SendTextFile, true},
    {"Paris", GuardedAction::Paris, true},
    {"SendAll", GuardedAction::SendAll, true},
    {"ReadMorse", GuardedAction::ReadMorse, true},
    {"ViewText", GuardedAction::ViewText, true},
    {"TextFileDirectory", GuardedAction::TextFileDirectory, true},
    {"HideCodes", GuardedAction::HideCodes, true},
    {"SaveScales", GuardedAction::SaveScales, true},
    {"DriveChange", GuardedAction::DriveChange, true},
    {"SetTiming", GuardedAction::SetTiming, false},
    {"TextKey", GuardedAction::TextKey, false},
    {"MorseKey", GuardedAction::MorseKey, false},
    {"EditScales", GuardedAction::EditScales, false},
    {"ScaleBoxClick", GuardedAction::ScaleBoxClick, false},
};

struct RefusalCase {
    int action; // index into GuardedCases
    int mode;
};

// Every action in every running mode, but a scale-box click in keyboard-text mode,
// which the guard lets through for the edit to refuse.
std::vector<RefusalCase> refusalCases()
{
    std::vector<RefusalCase> cases;
    for (int action = 0; action < static_cast<int>(std::size(GuardedCases)); ++action)
        for (int mode = Modes::TextFile; mode <= Modes::KeyboardKey; ++mode)
            if (GuardedCases[action].action != GuardedAction::ScaleBoxClick || mode != Modes::KeyboardText)
                cases.push_back({action, mode});
    return cases;
}

class BusyGuardRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BusyGuardRefusal, BeepsShowsTheNoticeAndFocusesStop)
{
    const GuardedCase& action = GuardedCases[GetParam().action];
    CoreRig rig;
    // The window is activated so that hasFocus can report true for its widgets.
    rig.activateMainWindow();
    rig.state.Mode = GetParam().mode;
    // The focus starts on Start so that a move to StopIt shows up.
    rig.controls.Start->setFocus();

    EXPECT_FALSE(rig.guard.admit(action.action));

    EXPECT_EQ(rig.desktop.beeps, 1);
    EXPECT_TRUE(rig.controls.Label14->isVisible());
    EXPECT_TRUE(rig.controls.StopIt->hasFocus()) << "focus on " << qPrintable(QApplication::focusWidget()->objectName());
    EXPECT_EQ(rig.state.Mode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(EveryActionEveryMode, BusyGuardRefusal, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // Names join the action and mode, for example Paris_ followed by
                             // modeName of the mode.
                             return std::string(GuardedCases[info.param.action].name) + "_"
                                 + modeName(info.param.mode);
                         });

TEST(BusyGuard, LetsEveryActionGoAheadWhenIdleMovingTheFocusAsEachActionDoes)
{
    for (const GuardedCase& action : GuardedCases) {
        CoreRig rig;
        rig.activateMainWindow();
        rig.controls.Start->setFocus();

        EXPECT_TRUE(rig.guard.admit(action.action)) << action.name;

        EXPECT_EQ(rig.desktop.beeps, 0) << action.name;
        EXPECT_FALSE(rig.controls.Label14->isVisible()) << action.name;
        EXPECT_EQ(rig.controls.StopIt->hasFocus(), action.focusesStopBeforeTest) << action.name;
    }
}

TEST(BusyGuard, AScaleBoxClickPassesInKeyboardTextModeOnlyForTheEditToRefuse)
{
    CoreRig rig;
    // The window is not activated here because only the return values are checked.
    rig.state.Mode = Modes::KeyboardText;
    EXPECT_TRUE(rig.guard.admit(GuardedAction::ScaleBoxClick));
    // EditScales is refused in the same mode, so the click passes the guard and the edit refuses
    // it.
    EXPECT_FALSE(rig.guard.admit(GuardedAction::EditScales));
}

TEST(BusyGuard, TheDisplayBoxGuardOnlyMovesTheFocusOutsideTheKeyboardModes)
{
    for (int mode = Modes::Idle; mode <= Modes::KeyboardKey; ++mode) {
        CoreRig rig;
        rig.activateMainWindow();
        rig.state.Mode = mode;
        // The focus starts in the display box, the widget the guard deflects from.
        rig.controls.Text1->setFocus();
        // Idle and the modes numbered below KeyboardText move the focus; KeyboardText and
        // KeyboardKey keep it.
        const bool outsideKeyboardModes = mode < Modes::KeyboardText;

        // The return value reports whether the focus was moved. In no mode does this guard beep or
        // show the notice.
        EXPECT_EQ(rig.guard.deflectFromDisplay(), outsideKeyboardModes) << "mode " << mode;

        EXPECT_EQ(rig.controls.StopIt->hasFocus(), outsideKeyboardModes) << "mode " << mode;
        EXPECT_EQ(rig.desktop.beeps, 0) << "mode " << mode;
        EXPECT_FALSE(rig.controls.Label14->isVisible()) << "mode " << mode;
    }
}

} // namespace
