/*
 * Checks the busy guard from outside. A table pairs each guarded control's name with a trigger
 * that clicks it or emits its signal. A parameterised test crosses every table row with every mode
 * from Modes::TextFile through Modes::KeyboardKey. Each case builds a fresh TestSystem, plants a
 * mode and marker strings, and snapshots the observable state. It then fires the trigger and
 * expects one beep, the busy label, focus on StopIt and an unchanged snapshot. A second test walks
 * the modes below KeyboardText and checks that the display box only hands the focus to StopIt,
 * with no beep and no keying.
 */
#include "TestSystem.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/ScaleBox.h"

#include <QApplication>

#include <QComboBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

// Every control whose handler could disturb a running mode is wired through the busy guard.
namespace {

// One table row: the name used in the generated test name, and how to fire that control's handler
// on a MainControls.
struct GuardedControl {
    const char* name;
    std::function<void(MainControls&)> trigger;
};

void clickButton(ColourButton* button) { button->click(); }

// The test's first parameter indexes this array, so each row added here adds one case per mode.
// Drive1 is a combo box, so it emits activated(0) instead of being clicked; Text2 and Text3 emit
// clicked directly.
const GuardedControl GuardedControls[] = {
    {"Start", [](MainControls& c) { clickButton(c.Start); }},
    {"Paris", [](MainControls& c) { clickButton(c.Paris); }},
    {"SendAll", [](MainControls& c) { clickButton(c.SendAll); }},
    {"ReadMorse", [](MainControls& c) { clickButton(c.ReadMorse); }},
    {"ViewText", [](MainControls& c) { clickButton(c.ViewText); }},
    {"VelkorDirectory", [](MainControls& c) { clickButton(c.VelkorDirectory[0]); }},
    {"Command3", [](MainControls& c) { clickButton(c.Command3); }},
    {"SaveScales", [](MainControls& c) { clickButton(c.SaveScales); }},
    {"Drive1", [](MainControls& c) { emit c.Drive1->activated(0); }},
    {"SetRate", [](MainControls& c) { clickButton(c.SetRate); }},
    {"TextKey", [](MainControls& c) { clickButton(c.TextKey); }},
    {"MorseKey", [](MainControls& c) { clickButton(c.MorseKey); }},
    {"EditScales", [](MainControls& c) { clickButton(c.EditScales); }},
    {"Text2", [](MainControls& c) { emit c.Text2->clicked(); }},
    {"Text3", [](MainControls& c) { emit c.Text3->clicked(); }},
};

// What a refusal must leave alone.
struct Snapshot {
    int mode;
    std::map<QString, Colour> colours;
    bool timerActive;
    // Handles open in the fake file access: a refused handler must leave none behind.
    int openFiles;
    // A count of port writes, so any key change made by a refusal shows as a larger number.
    std::size_t portWrites;
    QString errorContext;
    QString workText;

    // Compares every field; colours are compared as whole maps, so a changed, added or missing
    // button entry makes the snapshots differ.
    bool operator==(const Snapshot& other) const
    {
        return mode == other.mode && colours == other.colours && timerActive == other.timerActive
            && openFiles == other.openFiles && portWrites == other.portWrites
            && errorContext == other.errorContext && workText == other.workText;
    }
};

// Reads the mode, Timer1's activity, the open-file count, the port write count and the two texts,
// then records the back colour of every ColourButton under the main window, keyed by object name.
Snapshot take(TestSystem& t)
{
    Snapshot s{t.state().Mode, {}, t.controls().Timer1->isActive(), t.files.openCount(),
               t.port.writes().size(), t.state().ErrorContext, t.state().WorkText};
    for (ColourButton* button : t.system.mainWindow().findChildren<ColourButton*>())
        s.colours[button->objectName()] = button->backColour();
    return s;
}

// The parameter is (index into GuardedControls, mode value).
class GuardedControlsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GuardedControlsTest, RefusesEveryGuardedActionOutsideIdle)
{
    const GuardedControl& action = GuardedControls[std::get<0>(GetParam())];
    const int mode = std::get<1>(GetParam());
    TestSystem t;
    t.activateMainWindow();
    // The mode is planted directly rather than by running one, so only the guard decides; the
    // marker texts show whether a handler cleared them.
    t.state().Mode = mode;
    t.state().ErrorContext = QStringLiteral("context");
    t.state().WorkText = QStringLiteral("work");
    // The focus starts on Start, so the later check proves that the refusal moved it to StopIt.
    t.controls().Start->setFocus();
    const Snapshot before = take(t);

    action.trigger(t.controls());

    EXPECT_EQ(t.desktop.beeps, 1);
    EXPECT_TRUE(t.controls().Label14->isVisible());
    EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "focus on " << qPrintable(QApplication::focusWidget()->objectName());
    EXPECT_TRUE(take(t) == before) << "a refusal changed the state";
}

std::string caseName(const ::testing::TestParamInfo<GuardedControlsTest::ParamType>& info)
{
    // For example, row 2 in mode 3 is named "SendAll_mode3".
    return std::string(GuardedControls[std::get<0>(info.param)].name) + "_mode" + std::to_string(std::get<1>(info.param));
}

// Range excludes its end, hence KeyboardKey + 1.
INSTANTIATE_TEST_SUITE_P(EveryControlEveryMode, GuardedControlsTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(GuardedControls))),
                                            ::testing::Range(Modes::TextFile, Modes::KeyboardKey + 1)),
                         caseName);

TEST(GuardedControls, DisplayBoxOnlyMovesTheFocusOutsideTheKeyboardModes)
{
    // The keyboard modes, where the box's keys are typed or keyed, are left out.
    for (int mode = Modes::Idle; mode < Modes::KeyboardText; ++mode) {
        TestSystem t;
        t.activateMainWindow();
        t.state().Mode = mode;
        // Gives 'A' a code, so a key press in a mode that keyed would show up as port writes.
        t.state().CodeTable['A'] = QStringLiteral("01");
        t.controls().Text1->setFocus();
        const std::size_t writesBefore = t.port.writes().size();

        emit t.controls().Text1->clicked();
        EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "mode " << mode;
        // The focus is put back, so that the key press tests the move to StopIt separately from
        // the click.
        t.controls().Text1->setFocus();
        emit t.controls().Text1->keyPressed('A');
        EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "mode " << mode;

        EXPECT_EQ(t.desktop.beeps, 0) << "mode " << mode;
        EXPECT_FALSE(t.controls().Label14->isVisible()) << "mode " << mode;
        EXPECT_EQ(t.port.writes().size(), writesBefore) << "nothing is keyed in mode " << mode;
    }
}

} // namespace
