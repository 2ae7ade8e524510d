#include "CoreRig.h"
#include "sources/KeyboardSource.h"
#include "widgets/DisplayBox.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardSource, BothKeyboardModesAreRefusedWhileAnotherModeRuns)
{
    CoreRig rig;
    KeyboardSource keyboard{rig.state, rig.controls, rig.keyer, rig.guard, rig.port};
    rig.state.Mode = Modes::Paris;

    keyboard.TextKey_Click();
    keyboard.MorseKey_Click();

    EXPECT_EQ(rig.state.Mode, Modes::Paris);
    EXPECT_TRUE(rig.controls.Text1->isLocked());
    EXPECT_EQ(rig.desktop.beeps, 2);
}

} // namespace
