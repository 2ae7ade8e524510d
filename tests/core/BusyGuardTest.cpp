#include "TestSystem.h"
#include "core/BusyGuard.h"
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

namespace {

struct GuardedCase {
    const char* name;
    std::function<void(MainControls&)> trigger;
    GuardedAction action;
    bool focusesStopBeforeTest; // otherwise the focus moves to Stop only on refusal
};

void clickButton(ColourButton* button) { button->click(); }

const GuardedCase GuardedCases[] = {
    {"Start", [](MainControls& c) { clickButton(c.Start); }, GuardedAction::SendTextFile, true},
    {"Paris", [](MainControls& c) { clickButton(c.Paris); }, GuardedAction::Paris, true},
    {"SendAll", [](MainControls& c) { clickButton(c.SendAll); }, GuardedAction::SendAll, true},
    {"ReadMorse", [](MainControls& c) { clickButton(c.ReadMorse); }, GuardedAction::ReadMorse, true},
    {"ViewText", [](MainControls& c) { clickButton(c.ViewText); }, GuardedAction::ViewText, true},
    {"VelkorDirectory", [](MainControls& c) { clickButton(c.VelkorDirectory[0]); }, GuardedAction::TextFileDirectory, true},
    {"Command3", [](MainControls& c) { clickButton(c.Command3); }, GuardedAction::HideCodes, true},
    {"SaveScales", [](MainControls& c) { clickButton(c.SaveScales); }, GuardedAction::SaveScales, true},
    {"Drive1", [](MainControls& c) { emit c.Drive1->activated(0); }, GuardedAction::DriveChange, true},
    {"SetRate", [](MainControls& c) { clickButton(c.SetRate); }, GuardedAction::SetTiming, false},
    {"TextKey", [](MainControls& c) { clickButton(c.TextKey); }, GuardedAction::TextKey, false},
    {"MorseKey", [](MainControls& c) { clickButton(c.MorseKey); }, GuardedAction::MorseKey, false},
    {"EditScales", [](MainControls& c) { clickButton(c.EditScales); }, GuardedAction::EditScales, false},
    {"Text2", [](MainControls& c) { emit c.Text2->clicked(); }, GuardedAction::ScaleBoxClick, false},
    {"Text3", [](MainControls& c) { emit c.Text3->clicked(); }, GuardedAction::ScaleBoxClick, false},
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

    EXPECT_EQ(t.desktop.beeps, 1);
    EXPECT_TRUE(t.controls().Label14->isVisible());
    EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "focus on " << qPrintable(QApplication::focusWidget()->objectName());
    EXPECT_TRUE(take(t) == before) << "a refusal changed the state";
}

TEST(BusyGuard, LetsEveryActionGoAheadWhenIdleMovingTheFocusAsEachActionDoes)
{
    for (const GuardedCase& action : GuardedCases) {
        TestSystem t;
        t.activateMainWindow();
        t.controls().Start->setFocus();

        EXPECT_TRUE(t.system.busyGuard().admit(action.action)) << action.name;

        EXPECT_EQ(t.desktop.beeps, 0) << action.name;
        EXPECT_FALSE(t.controls().Label14->isVisible()) << action.name;
        EXPECT_EQ(t.controls().StopIt->hasFocus(), action.focusesStopBeforeTest) << action.name;
    }
}

TEST(BusyGuard, AScaleBoxClickPassesInKeyboardTextModeOnlyForTheEditToRefuse)
{
    TestSystem t;
    t.state().Mode = Modes::KeyboardText;
    EXPECT_TRUE(t.system.busyGuard().admit(GuardedAction::ScaleBoxClick));
    EXPECT_FALSE(t.system.busyGuard().admit(GuardedAction::EditScales));
}

std::string caseName(const ::testing::TestParamInfo<BusyGuardTest::ParamType>& info)
{
    return std::string(GuardedCases[std::get<0>(info.param)].name) + "_mode" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryActionEveryMode, BusyGuardTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(GuardedCases))),
                                            ::testing::Range(Modes::TextFile, Modes::KeyboardKey + 1)),
                         caseName);

TEST(BusyGuard, DisplayBoxOnlyMovesTheFocusOutsideTheKeyboardModes)
{
    for (int mode = Modes::Idle; mode < Modes::KeyboardText; ++mode) {
        TestSystem t;
        t.activateMainWindow();
        t.state().Mode = mode;
        t.state().CodeTable['A'] = QStringLiteral("01");
        t.controls().Text1->setFocus();
        const std::size_t writesBefore = t.port.writes().size();

        emit t.controls().Text1->clicked();
        EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "mode " << mode;
        t.controls().Text1->setFocus();
        emit t.controls().Text1->keyPressed('A');
        EXPECT_TRUE(t.controls().StopIt->hasFocus()) << "mode " << mode;

        EXPECT_EQ(t.desktop.beeps, 0) << "mode " << mode;
        EXPECT_FALSE(t.controls().Label14->isVisible()) << "mode " << mode;
        EXPECT_EQ(t.port.writes().size(), writesBefore) << "nothing is keyed in mode " << mode;
    }
}

} // namespace
