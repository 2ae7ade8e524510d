/*
 * Tests the limits of the keyer's timing. At the largest Rate and speed setting, every length
 * comes out exact. A Rate × slider product past 64 bits leaves every unit at 0, and the guard then
 * keys nothing. With the timing unset, the guard refuses each action that keys from the units,
 * with an exclamation box that says what to do, or names the file to mend after a stopped
 * start-up. A running mode is refused as busy before the timing is checked. moveSlider drives the
 * speed change the way the window does.
 */
#include "CoreRig.h"
#include "core/StartupRecord.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

void moveSlider(CoreRig& rig, int value)
{
    rig.controls.HScroll1->setValue(value);
    // The change handler is called explicitly after setValue, so the lengths are worked out again
    // from the new slider value and the current Rate.
    rig.timing.HScroll1_Change();
}

TEST(KeyerBounds, AtTheLargestRateAndSpeedEveryCountIsExact)
{
    CoreRig rig;
    rig.state.Rate = Keyer::MaxRate;
    moveSlider(rig, Keyer::MaxSpeedSetting);
    EXPECT_EQ(rig.controls.HScroll1->maximum(), Keyer::MaxSpeedSetting) << "the slider's top";

    // Each unit is MaxSpeedSetting × MaxRate, here 40e9. A dah and the letter gap are 3 units
    // (120e9), and the word gap is 4 units (160e9).
    EXPECT_EQ(rig.state.ElementLength[0], 40'000'000'000);
    EXPECT_EQ(rig.state.ElementLength[1], 120'000'000'000);
    EXPECT_EQ(rig.state.LetterGap, 120'000'000'000);
    EXPECT_EQ(rig.state.WordGap, 160'000'000'000);
}

struct OverflowCase {
    const char* name;
    std::int64_t rate;
    int slider;
};

// Gives gtest the case name to print instead of a raw dump of the struct.
void PrintTo(const OverflowCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyerOverflow : public ::testing::TestWithParam<OverflowCase> {};

// A Rate past the bound that reached the keyer anyway gives no wrapped lengths: every unit
// is 0, and the busy guard keys nothing from them.
TEST_P(KeyerOverflow, LeavesEveryUnitAtZeroAndNothingIsKeyed)
{
    const OverflowCase& c = GetParam();
    CoreRig rig;
    rig.state.Rate = c.rate;
    moveSlider(rig, c.slider);

    EXPECT_EQ(rig.state.ElementLength[0], 0);
    EXPECT_EQ(rig.state.ElementLength[1], 0);
    EXPECT_EQ(rig.state.ElementGap, 0);
    EXPECT_EQ(rig.state.LetterGap, 0);
    EXPECT_EQ(rig.state.WordGap, 0);
    EXPECT_FALSE(rig.guard.admit(GuardedAction::Paris));
    EXPECT_TRUE(rig.port.writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, KeyerOverflow,
    ::testing::Values(OverflowCase{"SliderTimesRate", 999'999'999'999'999'999, 12},
                      OverflowCase{"WordGapOnly", std::numeric_limits<std::int64_t>::max() / 4 + 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    GuardedAction action;
    // Whether the guard lets the action through although every unit is 0.
    bool admitted;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoTiming : public ::testing::TestWithParam<RefusalCase> {
protected:
    NoTiming()
    {
        // As a start-up that stopped before its final settings leaves them.
        rig.state.ElementLength = {0, 0};
        rig.state.ElementGap = 0;
        rig.state.LetterGap = 0;
        rig.state.WordGap = 0;
    }

    CoreRig rig;
};

// A unit of 0 keys every element as a pulse of microseconds; nothing keys from it.
TEST_P(NoTiming, EveryActionKeyingFromTheUnitsIsRefusedWithWhatToDo)
{
    const RefusalCase& c = GetParam();

    EXPECT_EQ(rig.guard.admit(c.action), c.admitted);

    // Exactly one beep, and only on refusal.
    EXPECT_EQ(rig.desktop.beeps, c.admitted ? 0 : 1);
    if (c.admitted) {
        EXPECT_TRUE(rig.desktop.boxes.empty());
        return;
    }
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    // The two \r\r pairs separate the paragraphs of the box. The second paragraph is the advice
    // given when no start-up record says otherwise.
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Velkor cannot key: the timing is not set.\r\r"
                                                        "Click \"Set Timing\" to measure the Rate."));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(rig.controls.Label14->isHidden()) << "not the busy notice";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, NoTiming,
    ::testing::Values(RefusalCase{"SendTextFile", GuardedAction::SendTextFile, false},
                      RefusalCase{"Paris", GuardedAction::Paris, false},
                      RefusalCase{"SendAll", GuardedAction::SendAll, false},
                      RefusalCase{"TextKey", GuardedAction::TextKey, false},
                      RefusalCase{"MorseKeyKeysByHand", GuardedAction::MorseKey, true},
                      RefusalCase{"ReadMorse", GuardedAction::ReadMorse, true},
                      RefusalCase{"SetTiming", GuardedAction::SetTiming, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoTiming, AfterAStoppedStartNamesTheFileToMend)
{
    StartupRecord record;
    // With a stopped record, the box adds "Loading stopped at: " with the reason and a full stop,
    // then the record's remedy in place of the Set Timing advice.
    record.noteStopped(QStringLiteral("Unknown error: line 3 of VelkorCode.txt is empty"),
                       QStringLiteral("Mend VelkorCode.txt, then start Velkor again"));
    rig.guard.setStartupRecord(record);

    EXPECT_FALSE(rig.guard.admit(GuardedAction::Paris));

    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text,
              QStringLiteral("Velkor cannot key: the timing is not set.\r\r"
                             "Loading stopped at: Unknown error: line 3 of VelkorCode.txt is empty.\r\r"
                             "Mend VelkorCode.txt, then start Velkor again"));
}

TEST(KeyerBounds, ARunningModeIsRefusedAsBusyFirst)
{
    CoreRig rig;
    rig.state.Mode = Modes::Paris;
    // The mode is busy and the timing is unset at once. The notice shows and no box appears, so
    // the busy check comes first.
    rig.state.ElementLength[0] = 0;

    EXPECT_FALSE(rig.guard.admit(GuardedAction::SendAll));

    EXPECT_FALSE(rig.controls.Label14->isHidden());
    EXPECT_TRUE(rig.desktop.boxes.empty());
}

} // namespace
