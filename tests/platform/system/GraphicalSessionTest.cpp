/*
 * Checks whyNoGraphicalSession over command lines and display environments. It should return a
 * message only when neither Qt's platform or display options nor the environment name a place to
 * show windows.
 */
#include "platform/system/GraphicalSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SessionCase {
    const char* name;
    std::vector<const char*> arguments; // after the program's name
    DisplayEnvironment environment;
    bool refused;
};

class GraphicalSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(GraphicalSession, RefusesOnlyWhenQtWouldFindNoDisplay)
{
    const SessionCase& c = GetParam();
    // The function takes argc and argv as main does, so the program name comes first and the
    // case's arguments follow it.
    std::vector<const char*> argv{"velkor"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());

    const std::optional<QString> why = whyNoGraphicalSession(int(argv.size()), argv.data(), c.environment);

    ASSERT_EQ(why.has_value(), c.refused);
    if (why) {
        EXPECT_TRUE(why->contains(QStringLiteral("needs a graphical session"))) << why->toStdString();
        EXPECT_TRUE(why->contains(QStringLiteral("ssh -X"))) << why->toStdString();
        EXPECT_TRUE(why->endsWith('\n'));
    }
}

// Going by these cases, the environment's three fields are a platform name, an X display and a
// Wayland display. A -platform option needs its value, -platformtheme does not count, and two
// dashes are accepted as well as one.
INSTANTIATE_TEST_SUITE_P(
    Environments, GraphicalSession,
    ::testing::Values(SessionCase{"NoDisplayAtAll", {}, {}, true},
                      SessionCase{"OnlyOwnOptions", {"--listen", "6789"}, {}, true},
                      SessionCase{"PlatformOptionWithoutItsValue", {"-platform"}, {}, true},
                      SessionCase{"PlatformThemeIsNoPlatform", {"-platformtheme", "gtk3"}, {}, true},
                      SessionCase{"X11", {}, {"", ":0", ""}, false},
                      SessionCase{"Wayland", {}, {"", "", "wayland-0"}, false},
                      SessionCase{"OffscreenAsTheTestsRun", {}, {"offscreen", "", ""}, false},
                      SessionCase{"PlatformOption", {"-platform", "offscreen"}, {}, false},
                      SessionCase{"PlatformOptionWithTwoDashes", {"--platform", "vnc"}, {}, false},
                      SessionCase{"DisplayOption", {"--listen", "6789", "-display", ":1"}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
