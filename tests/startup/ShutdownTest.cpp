/*
 * Checks that quitting writes 0 both to the port keyed before PortData changed and to the current
 * port, then calls the end callback once.
 */
#include "CoreRig.h"
#include "startup/Shutdown.h"

#include <gtest/gtest.h>

namespace {

TEST(Shutdown, QuitKeysUpEveryPortWrittenThenEndsTheProgram)
{
    CoreRig rig;
    int ended = 0;
    Shutdown shutdown{rig.state, rig.activityFiles, rig.port, rig.keying, [&] { ++ended; }};
    rig.port.Out32(888, 1); // keyed down before the port was changed
    rig.state.PortData = 632;
    rig.port.Out32(632, 1);

    shutdown.Quit_Click();

    EXPECT_EQ(rig.port.Inp32(888), 0);
    EXPECT_EQ(rig.port.Inp32(632), 0);
    EXPECT_EQ(ended, 1);
}

} // namespace
