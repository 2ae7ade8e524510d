#include "platform/system/KeyRepeat.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Only an X server can grant detectable auto-repeat; on any other platform the program
// keeps telling an auto-repeat's release by the press that follows it.
TEST(KeyRepeat, NoOtherPlatformThanX11IsAsked)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(requestDetectableAutoRepeat());
}

} // namespace
