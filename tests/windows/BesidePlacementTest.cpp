/*
 * Checks where besideWithoutCovering puts a 420 by 260 window on a 1280 by 1024 screen next to
 * another window. Each case leaves room in only one place, to the right, below, to the left or
 * above, and the result must lie on the screen without overlapping the other window.
 */
#include "windows/BesidePlacement.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Placement {
    const char* name;
    QRect other;
    QPoint expected;
};

const QRect Screen(0, 0, 1280, 1024);
const QSize Waterfall(420, 260);

class BesidePlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(BesidePlacement, GoesWhereItHidesNothingOfTheOtherWindow)
{
    const QPoint at = besideWithoutCovering(GetParam().other, Waterfall, Screen);

    EXPECT_EQ(at, GetParam().expected);
    EXPECT_TRUE(Screen.contains(QRect(at, Waterfall)));
    EXPECT_FALSE(QRect(at, Waterfall).intersects(GetParam().other));
}

// Every expected place keeps an 8 pixel gap: right of x 100 + 640 is 748, below y 322 + 380 is
// 710, left of x 600 is 600 - 8 - 420 = 172, and above y 400 is 400 - 8 - 260 = 132.
INSTANTIATE_TEST_SUITE_P(
    Places, BesidePlacement,
    ::testing::Values(Placement{"RightWhenThereIsRoom", QRect(100, 100, 640, 380), QPoint(748, 100)},
                      // A centred main window on a small screen leaves room only below it.
                      Placement{"BelowWhenTheRightIsShort", QRect(320, 322, 640, 380), QPoint(320, 710)},
                      Placement{"LeftWhenRightAndBelowAreShort", QRect(600, 500, 640, 500), QPoint(172, 500)},
                      Placement{"AboveAsTheLastPlace", QRect(300, 400, 800, 620), QPoint(300, 132)}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST(BesidePlacementWhereNothingFits, StaysOnTheScreenAsFarRightAsItCan)
{
    const QRect fullScreen(0, 0, 1280, 1000);

    // 860 is 1280 - 420, the right-most x that keeps the window on the screen.
    EXPECT_EQ(besideWithoutCovering(fullScreen, Waterfall, Screen), QPoint(860, 0));
}

} // namespace
