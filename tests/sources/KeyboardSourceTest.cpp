/*
 * Drives the keyboard source on the shared sources fixture and checks its refusals, each counted
 * as a desktop beep, and that choosing another port under a held straight key leaves both ports
 * keyed up.
 */
#include "SourcesFixture.h"
#include "core/PortChoice.h"
#include "sources/KeyboardSource.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"

#include <gtest/gtest.h>

namespace {

// The keyboard on the sources' rig.
class KeyboardSourceTest : public SourcesFixture {
protected:
    KeyboardSource keyboard{wiring, rig.state, rig.state};
};

TEST_F(KeyboardSourceTest, BothKeyboardModesAreRefusedWhileAnotherModeRuns)
{
    rig.state.Mode = Modes::Paris;

    // Each refused click beeps once, hence two beeps, and the mode is left as Paris.
    keyboard.TextKey_Click();
    keyboard.MorseKey_Click();

    EXPECT_EQ(rig.state.Mode, Modes::Paris);
    EXPECT_TRUE(rig.controls.Text1->isLocked());
    EXPECT_EQ(rig.desktop.beeps, 2);
}

TEST_F(KeyboardSourceTest, TypedKeysAreRefusedWhileALoggersTextIsKeyed)
{
    rig.state.CodeTable['T'] = QStringLiteral("1");
    rig.state.Mode = Modes::KeyboardText;
    // While a logger's text is being keyed, a typed key writes nothing to the port and shows the
    // Stop prompt instead.
    rig.guard.setLoggerKeying(true);
    const std::size_t before = rig.port.writes().size();

    keyboard.Text1_KeyPress('t');

    EXPECT_EQ(rig.port.writes().size(), before) << "nothing keyed into the logger's text";
    EXPECT_EQ(rig.desktop.beeps, 1);
    EXPECT_TRUE(rig.controls.Label14->isVisibleTo(&rig.window)) << "\"Click \"Stop\" first\"";

    rig.guard.setLoggerKeying(false); // the user's own typing keys again
    keyboard.Text1_KeyPress('t');
    EXPECT_GT(rig.port.writes().size(), before);
}

// The straight key held while another port is chosen: the old port must not stay keyed,
// whether the key comes up before Stop or not.
class PortChangeUnderAHeldKey : public KeyboardSourceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PortChangeUnderAHeldKey, LeavesEveryPortWrittenKeyedUp)
{
    const bool keyReleasedBeforeStop = GetParam();
    PortChoice portChoice{rig.state, rig.port};
    keyboard.MorseKey_Click();
    keyboard.Text1_KeyPress('k');
    // Port 888 reads 1 while the key is held down.
    ASSERT_EQ(rig.port.Inp32(888), 1);

    // Option 1 is 278h, which is port 632, the second port checked at the end.
    portChoice.Option1_Click(1); // 278h
    EXPECT_EQ(rig.port.Inp32(888), 0) << "keyed up before the port changes";
    // True releases the key before the second key press and Stop; false leaves it held until Stop.
    if (keyReleasedBeforeStop)
        keyboard.Text1_KeyUp();
    keyboard.Text1_KeyPress('k');
    rig.stopHandler.StopIt_Click();

    EXPECT_EQ(rig.port.Inp32(888), 0);
    EXPECT_EQ(rig.port.Inp32(632), 0);
}

INSTANTIATE_TEST_SUITE_P(KeyUpOrNot, PortChangeUnderAHeldKey, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "KeyReleasedFirst" : "KeyStillHeldAtStop";
                         });

} // namespace
