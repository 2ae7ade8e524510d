/*
 * Tests timing calibration. CalibrateRate counts how many times the seconds clock can be read in
 * one whole second and sets Rate to that count over 200, with integer division. It shows Rate in
 * Label8, and element lengths follow it at the slider's setting. SetRate_Click calibrates only
 * while Idle, then calls the after-calibration hook and shows a message box.
 */
#include "CoreRig.h"
#include "widgets/ColourLabel.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>

namespace {

// start is the clock's first reading and secondsPerRead how far the fake clock moves on each read.
struct CalibrationCase {
    const char* name;
    double start;
    double secondsPerRead;
    int rate;
};

class CalibrationTest : public ::testing::TestWithParam<CalibrationCase> {};

// Rate is the reads of the seconds timer in one whole second, over 200; it is shown, and the
// units follow it at the slider's setting.
TEST_P(CalibrationTest, CountsTheReadsOfOneWholeSecond)
{
    CoreRig rig;
    // Starting half a read past a whole second makes the count land on whole seconds, e.g. 0.001
    // per read gives about 1000 reads and 1000 / 200 = 5.
    rig.clock.setSeconds(GetParam().start);
    rig.clock.advanceOnEveryRead(GetParam().secondsPerRead);
    rig.controls.HScroll1->setValue(12);
    // The slider is set before calibration, so the element length must be recomputed from the new
    // Rate.
    rig.timing.HScroll1_Change();

    rig.timing.CalibrateRate();

    EXPECT_EQ(rig.state.Rate, GetParam().rate);
    EXPECT_EQ(rig.controls.Label8->text(), QStringLiteral("Rate = %1").arg(GetParam().rate));
    // ElementLength[0] is the slider value times Rate, e.g. 12 × 5 = 60.
    EXPECT_EQ(rig.state.ElementLength[0], 12 * GetParam().rate);
}

// acrossMidnight crosses 86400 seconds and still yields 5; 0.01 per read gives 100 reads, which is
// 0 after dividing by 200; 0.000001 gives 5000.
INSTANTIATE_TEST_SUITE_P(
    Clocks, CalibrationTest,
    ::testing::Values(CalibrationCase{"thousandReadsASecond", 10.0005, 0.001, 5},
                      CalibrationCase{"acrossMidnight", 86398.5005, 0.001, 5},
                      CalibrationCase{"fewerThan200Reads", 20.005, 0.01, 0},
                      CalibrationCase{"aMillionReadsASecond", 30.0000005, 0.000001, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimingControls, SetTimingCalibratesKeepsTheRateAndSaysSoOnlyWhenIdle)
{
    CoreRig rig;
    rig.clock.setSeconds(5.0005);
    rig.clock.advanceOnEveryRead(0.001);
    int kept = 0;
    // The hook counts how often a new Rate is kept.
    rig.timing.setAfterCalibration([&kept] { ++kept; });
    rig.state.Mode = Modes::Paris;
    rig.timing.SetRate_Click();
    // While Paris runs, Rate keeps the rig's starting value and neither the hook nor a message box
    // runs.
    EXPECT_EQ(rig.state.Rate, 4700) << "refused while a mode runs";
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(rig.desktop.boxes.empty());

    rig.state.Mode = Modes::Idle;
    rig.timing.SetRate_Click();
    EXPECT_EQ(rig.state.Rate, 5);
    EXPECT_EQ(kept, 1) << "the new Rate is kept";
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Timing rate adjusted"));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
}

} // namespace
