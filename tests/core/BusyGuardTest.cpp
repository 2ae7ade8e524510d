#include "TestSystem.h"
#include "ui/ColourButton.h"
#include "ui/ColourLabel.h"
#include "ui/DisplayBox.h"
#include "ui/ScaleBox.h"

#include <QApplication>

#include <QComboBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

struct GuardedCase {
    const char* name;
    std::function<void(MainControls&)> trigger;
    bool focusesStopBeforeTest; // otherwise the focus moves to Stop only on refusal
};

void clickButton(ColourButton* button) { button->click(); }

const GuardedCase GuardedCases[] = {
    {"Start", [](MainControls& c) { clickButton(c.Start); }, true},
    {"Paris", [](MainControls& c) { clickButton(c.Paris); }, true},
    {"SendAll", [](MainControls& c) { clickButton(c.SendAll); }, true},
    {"ReadMorse", [](MainControls& c) { clickButton(c.ReadMorse); }, true},
    {"ViewText", [](MainControls& c) { clickButton(c.ViewText); }, true},
    {"VelkorDirectory", [](MainControls& c) { clickButton(c.VelkorDirectory[0]); }, true},
    {"Command3", [](MainControls& c) { clickButton(c.Command3); }, true},
    {"SaveScales", [](MainControls& c) { clickButton(c.SaveScales); }, true},
    {"Drive1", [](MainControls& c) { emit c.Drive1->activated(0); }, true},
    {"SetRate", [](MainControls& c) { clickButton(c.SetRate); }, false},
    {"TextKey", [](MainControls& c) { clickButton(c.TextKey); }, false},
    {"MorseKey", [](MainControls& c) { clickButton(c.MorseKey); }, false},
    {"EditScales", [](MainControls& c) { clickButton(c.EditScales); }, false},
    {"Text2", [](MainControls& c) { emit c.Text2->clicked(); }, false},
    {"Text3", [](MainControls& c) { emit c.Text3->clicked(); }, false},
};

// What a refusal must leave alone.
struct Snapshot {
    int mode;
    std::map<QString, Colour> colours;
    bool timerActive;
    int openFiles;
    std::size_t portWrites;
    QString errorContext;
    QString workText;

    bool operator==(const Snapshot& other) const
    {
        return mode == other.mode && colours == other.colours && timerActive == other.timerActive
            && openFiles == other.openFiles && portWrites == other.portWrites
            && errorContext == other.errorContext && workText == other.workText;
    }
};

Snapshot take(TestSystem& t)
{
    Snapshot s{t.state().Mode, {}, t.controls().Timer1->isActive(), t.files.openCount(),
               t.port.writes().size(), t.state().ErrorContext, t.state().WorkText};
    for (ColourButton* button : t.system.mainWindow().findChildren<ColourButton*>())
        s.colours[button->objectName()] = button->backColour();
    return s;
}

class BusyGuardTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BusyGuardTest, RefusesEveryGuardedActionOutsideIdle)
{
    const GuardedCase& action = GuardedCases[std::get<0>(GetParam())];
    const int mode = std::get<1>(GetParam());
    TestSystem t;
    t.activateMainWindow();
    t.state().Mode = mode;
    t.state().ErrorContext = QStringLiteral("context");
    t.state().WorkText = QStringLiteral("work");
    t.controls().Start->setFocus();
    const Snapshot before = take(t);

    action.trigger(t.controls());

    const bool refused = mode != Modes::Idle;
    EXPECT_EQ(t.desktop.beeps, refused ? 1 : 0);
    EXPECT_EQ(t.controls().Label14->isVisible(), refused);
    const bool onStop = refused || action.focusesStopBeforeTest;
    EXPECT_EQ(t.controls().StopIt->hasFocus(), onStop) << "focus on " << qPrintable(QApplication::focusWidget()->objectName());
    if (refused) {
        EXPECT_TRUE(take(t) == before) << "a refusal changed the state";
    }
}

std::string caseName(const ::testing::TestParamInfo<BusyGuardTest::ParamType>& info)
{
    return std::string(GuardedCases[std::get<0>(info.param)].name) + "_mode" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryActionEveryMode, BusyGuardTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(GuardedCases))),
                                            ::testing::Range(Modes::Idle, Modes::KeyboardKey + 1)),
                         caseName);

TEST(BusyGuard, DisplayBoxOnlyMovesTheFocusOutsideTheKeyboardModes)
{
    for (int mode = Modes::Idle; mode <= Modes::KeyboardKey; ++mode) {
        TestSystem t;
        t.activateMainWindow();
        t.state().Mode = mode;
        t.controls().Text1->setFocus();

        emit t.controls().Text1->clicked();
        emit t.controls().Text1->keyPressed('A');

        const bool deflected = mode < Modes::KeyboardText;
        EXPECT_EQ(t.controls().StopIt->hasFocus(), deflected) << "mode " << mode;
        EXPECT_EQ(t.desktop.beeps, 0) << "mode " << mode;
        EXPECT_FALSE(t.controls().Label14->isVisible()) << "mode " << mode;
        EXPECT_TRUE(t.port.writes().size() == 1) << "nothing is keyed in mode " << mode; // the start-up key-up only
    }
}

} // namespace
