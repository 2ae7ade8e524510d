#include "CoreRig.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Moves the speed slider as the user does; the window passes each change to the keyer.
void moveSlider(CoreRig& rig, int value)
{
    rig.controls.HScroll1->setValue(value);
    rig.keyer.HScroll1_Change();
}

struct Stamped {
    int value;
    std::int64_t pass; // timer reads since the first write
};

struct KeyingCase {
    const char* name;
    const char* code;
    int slider;
    int rate;
    std::vector<Stamped> writes;
    std::int64_t passesInAll; // from the first write to the end of the trailing silence
};

class KeyingTest : public ::testing::TestWithParam<KeyingCase> {};

// Every gap is checked in passes of the delay loop: n passes read the timer n + 1 times.
TEST_P(KeyingTest, KeysEveryElementAndSilenceForItsExactPasses)
{
    const KeyingCase& c = GetParam();
    CoreRig rig;
    rig.state.Rate = c.rate;
    moveSlider(rig, c.slider);
    rig.state.CodeTable['K'] = QString::fromLatin1(c.code);
    rig.state.CharCode = 'K';
    const std::size_t first = rig.port.writes().size();
    const long long readsBefore = rig.clock.secondsReads;

    rig.keyer.SendCharacter();

    std::vector<Stamped> written;
    for (std::size_t i = first; i < rig.port.writes().size(); ++i)
        written.push_back({rig.port.writes()[i].value, rig.port.writes()[i].nanoseconds - readsBefore});
    ASSERT_EQ(written.size(), c.writes.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].value, c.writes[i].value) << "write " << i;
        EXPECT_EQ(written[i].pass, c.writes[i].pass) << "write " << i;
    }
    EXPECT_EQ(rig.clock.secondsReads - readsBefore, c.passesInAll);
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyingTest,
    ::testing::Values(
        // unit 6: a dit is down 6 passes, then 6 + 18 silent
        KeyingCase{"dit", "0", 3, 2, {{1, 0}, {0, 7}, {0, 14}}, 33},
        KeyingCase{"dah", "1", 3, 2, {{1, 0}, {0, 19}, {0, 26}}, 45},
        // slider 1: one unit is Rate passes
        KeyingCase{"ditDahAtSlider1", "01", 1, 5, {{1, 0}, {0, 6}, {1, 12}, {0, 28}, {0, 34}}, 50},
        // slider 40 with no code: only the letter gap
        KeyingCase{"noCode", "", 40, 1, {{0, 0}}, 121},
        // Rate 0: every element is keyed with no delay
        KeyingCase{"rateZero", "0", 40, 0, {{1, 0}, {0, 1}, {0, 2}}, 3},
        // a digit other than 0 or 1 keys nothing and adds no gap
        KeyingCase{"otherDigitSkipped", "0x1", 1, 1, {{1, 0}, {0, 2}, {1, 4}, {0, 8}, {0, 10}}, 14}),
    [](const ::testing::TestParamInfo<KeyingCase>& info) { return std::string(info.param.name); });

TEST(Keyer, SliderSetsTheUnitsInAnyMode)
{
    for (int slider : {1, 12, 40}) {
        CoreRig rig;
        rig.state.Mode = Modes::Paris;
        rig.state.Rate = 4700;
        moveSlider(rig, slider);
        EXPECT_EQ(rig.state.SpeedSetting, slider);
        EXPECT_EQ(rig.state.ElementLength[0], slider * 4700);
        EXPECT_EQ(rig.state.ElementLength[1], 3 * slider * 4700);
        EXPECT_EQ(rig.state.ElementGap, slider * 4700);
        EXPECT_EQ(rig.state.LetterGap, 3 * slider * 4700);
        EXPECT_EQ(rig.state.WordGap, 4 * slider * 4700);
    }
}

TEST(Keyer, WordGapKeysUpWaitsEightUnitsAfterACharacterAndHidesTheBusyNotice)
{
    CoreRig rig;
    rig.state.Rate = 1;
    moveSlider(rig, 2);
    rig.controls.Label14->show();
    const long long before = rig.clock.secondsReads;

    rig.keyer.SendWordGap();

    EXPECT_EQ(rig.port.writes().back().value, 0);
    EXPECT_EQ(rig.clock.secondsReads - before, 4 * 2 + 1);
    EXPECT_FALSE(rig.controls.Label14->isVisible());
}

struct CalibrationCase {
    const char* name;
    double start;
    double secondsPerRead;
    int rate;
};

class CalibrationTest : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(CalibrationTest, CountsThePassesOfOneWholeSecond)
{
    CoreRig rig;
    rig.clock.setSeconds(GetParam().start);
    rig.clock.advanceOnEveryRead(GetParam().secondsPerRead);
    moveSlider(rig, 12);

    rig.keyer.CalibrateRate();

    EXPECT_EQ(rig.state.Rate, GetParam().rate);
    EXPECT_EQ(rig.controls.Label8->text(), QStringLiteral("Rate = %1").arg(GetParam().rate));
    EXPECT_EQ(rig.state.ElementLength[0], 12 * GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, CalibrationTest,
    ::testing::Values(CalibrationCase{"thousandReadsASecond", 10.0005, 0.001, 5},
                      CalibrationCase{"acrossMidnight", 86398.5005, 0.001, 5},
                      CalibrationCase{"fewerThan200Passes", 20.005, 0.01, 0},
                      CalibrationCase{"aMillionPassesASecond", 30.0000005, 0.000001, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyer, SetTimingCalibratesAndSaysSoOnlyWhenIdle)
{
    CoreRig rig;
    rig.clock.setSeconds(5.0005);
    rig.clock.advanceOnEveryRead(0.001);
    rig.state.Mode = Modes::Paris;
    rig.keyer.SetRate_Click();
    EXPECT_EQ(rig.state.Rate, 4700) << "refused while a mode runs";
    EXPECT_TRUE(rig.desktop.boxes.empty());

    rig.state.Mode = Modes::Idle;
    rig.keyer.SetRate_Click();
    EXPECT_EQ(rig.state.Rate, 5);
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Timing rate adjusted"));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
}

struct WordRateCase {
    const char* name;
    double minuteWords;
    double totalBefore;
    const char* perMinute;
    const char* total;
};

class WordRateTest : public ::testing::TestWithParam<WordRateCase> {};

TEST_P(WordRateTest, RoundsTheMinuteAndTruncatesTheTotal)
{
    CoreRig rig;
    rig.clock.timeText = QStringLiteral("10:41:03");
    rig.state.MinuteWords = GetParam().minuteWords;
    rig.state.TotalWords = GetParam().totalBefore;

    rig.keyer.UpdateWordRate();

    EXPECT_EQ(rig.controls.Label2[1]->text(), QString::fromLatin1(GetParam().perMinute));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QString::fromLatin1(GetParam().total));
    EXPECT_EQ(rig.controls.Label2[2]->text(), QStringLiteral("10:41:03"));
    EXPECT_EQ(rig.state.MinuteWords, 0);
    EXPECT_EQ(rig.state.MinuteStamp, QStringLiteral("41"));
}

INSTANTIATE_TEST_SUITE_P(Figures, WordRateTest,
                         ::testing::Values(WordRateCase{"belowHalf", 12.4, 0, "12", "12"},
                                           WordRateCase{"aboveHalf", 12.6, 0, "13", "12"},
                                           WordRateCase{"nearlyWhole", 12.8, 0, "13", "12"},
                                           WordRateCase{"totalCarriesAFraction", 0.2, 12.6, "0", "12"}),
                         [](const ::testing::TestParamInfo<WordRateCase>& info) { return std::string(info.param.name); });

TEST(Keyer, FiftyCharactersMakeTenWholeWords)
{
    CoreRig rig;
    rig.state.Rate = 0;
    rig.state.CodeTable['E'] = QStringLiteral("0");
    rig.state.CharCode = 'E';
    for (int i = 0; i < 50; ++i)
        rig.keyer.SendCharacter();
    rig.keyer.UpdateWordRate();
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QStringLiteral("10"));
}

TEST(Keyer, BeginSessionResetsTheCountsAndDimsTheButtons)
{
    CoreRig rig;
    rig.clock.timeText = QStringLiteral("23:59:58");
    rig.state.MinuteWords = 3;
    rig.state.TotalWords = 9;
    rig.files.files[QStringLiteral("A.TXT")] = "A\r\n";
    rig.activityFiles.sending = rig.files.openForReading(QStringLiteral("A.TXT"));

    rig.keyer.BeginSession();

    EXPECT_EQ(rig.controls.Label2[0]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(rig.controls.Label2[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(rig.controls.Label2[2]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(rig.controls.Label2[3]->text(), QStringLiteral("0"));
    EXPECT_FALSE(rig.controls.Label7->isHidden());
    EXPECT_EQ(rig.state.MinuteWords, 0);
    EXPECT_EQ(rig.state.TotalWords, 0);
    EXPECT_EQ(rig.state.MinuteStamp, QStringLiteral("59"));
    EXPECT_EQ(rig.controls.StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(rig.files.openCount(), 0);
}

} // namespace
