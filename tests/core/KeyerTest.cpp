#include "TestSystem.h"
#include "core/Keyer.h"
#include "widgets/ColourLabel.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Stamped {
    int value;
    std::int64_t pass; // timer reads since the first write
};

struct KeyingCase {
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
    TestSystem t;
    t.state().Rate = c.rate;
    t.controls().HScroll1->setValue(c.slider);
    t.state().CodeTable['K'] = QString::fromLatin1(c.code);
    t.state().CharCode = 'K';
    const std::size_t first = t.port.writes().size();
    const long long readsBefore = t.clock.secondsReads;

    t.system.keyer().SendCharacter();

    std::vector<Stamped> written;
    for (std::size_t i = first; i < t.port.writes().size(); ++i)
        written.push_back({t.port.writes()[i].value, t.port.writes()[i].nanoseconds - readsBefore});
    ASSERT_EQ(written.size(), c.writes.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].value, c.writes[i].value) << "write " << i;
        EXPECT_EQ(written[i].pass, c.writes[i].pass) << "write " << i;
    }
    EXPECT_EQ(t.clock.secondsReads - readsBefore, c.passesInAll);
    EXPECT_DOUBLE_EQ(t.state().MinuteWords, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyingTest,
    ::testing::Values(
        // unit 6: a dit is down 6 passes, then 6 + 18 silent
        KeyingCase{"0", 3, 2, {{1, 0}, {0, 7}, {0, 14}}, 33},
        KeyingCase{"1", 3, 2, {{1, 0}, {0, 19}, {0, 26}}, 45},
        // slider 1: one unit is Rate passes
        KeyingCase{"01", 1, 5, {{1, 0}, {0, 6}, {1, 12}, {0, 28}, {0, 34}}, 50},
        // slider 40 with no code: only the letter gap
        KeyingCase{"", 40, 1, {{0, 0}}, 121},
        // Rate 0: every element is keyed with no delay
        KeyingCase{"0", 40, 0, {{1, 0}, {0, 1}, {0, 2}}, 3},
        // a digit other than 0 or 1 keys nothing and adds no gap
        KeyingCase{"0x1", 1, 1, {{1, 0}, {0, 2}, {1, 4}, {0, 8}, {0, 10}}, 14}));

TEST(Keyer, SliderSetsTheUnitsInAnyMode)
{
    for (int slider : {1, 12, 40}) {
        TestSystem t;
        t.state().Mode = Modes::Paris;
        t.state().Rate = 4700;
        t.controls().HScroll1->setValue(slider);
        EXPECT_EQ(t.state().SpeedSetting, slider);
        EXPECT_EQ(t.state().ElementLength[0], slider * 4700);
        EXPECT_EQ(t.state().ElementLength[1], 3 * slider * 4700);
        EXPECT_EQ(t.state().ElementGap, slider * 4700);
        EXPECT_EQ(t.state().LetterGap, 3 * slider * 4700);
        EXPECT_EQ(t.state().WordGap, 4 * slider * 4700);
    }
}

TEST(Keyer, WordGapKeysUpWaitsEightUnitsAfterACharacterAndHidesTheBusyNotice)
{
    TestSystem t;
    t.state().Rate = 1;
    t.controls().HScroll1->setValue(2);
    t.controls().Label14->show();
    const long long before = t.clock.secondsReads;

    t.system.keyer().SendWordGap();

    EXPECT_EQ(t.port.writes().back().value, 0);
    EXPECT_EQ(t.clock.secondsReads - before, 4 * 2 + 1);
    EXPECT_FALSE(t.controls().Label14->isVisible());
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
    TestSystem t;
    t.clock.setSeconds(GetParam().start);
    t.clock.advanceOnEveryRead(GetParam().secondsPerRead);
    t.controls().HScroll1->setValue(12);

    t.system.keyer().CalibrateRate();

    EXPECT_EQ(t.state().Rate, GetParam().rate);
    EXPECT_EQ(t.controls().Label8->text(), QStringLiteral("Rate = %1").arg(GetParam().rate));
    EXPECT_EQ(t.state().ElementLength[0], 12 * GetParam().rate);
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
    TestSystem t;
    t.clock.setSeconds(5.0005);
    t.clock.advanceOnEveryRead(0.001);
    t.state().Mode = Modes::Paris;
    t.controls().SetRate->click();
    EXPECT_EQ(t.state().Rate, 4700) << "refused while a mode runs";
    EXPECT_TRUE(t.desktop.boxes.empty());

    t.state().Mode = Modes::Idle;
    t.controls().SetRate->click();
    EXPECT_EQ(t.state().Rate, 5);
    ASSERT_EQ(t.desktop.boxes.size(), 1u);
    EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("Timing rate adjusted"));
    EXPECT_EQ(t.desktop.boxes[0].icon, MessageIcon::Exclamation);
}

struct WordRateCase {
    double minuteWords;
    double totalBefore;
    const char* perMinute;
    const char* total;
};

class WordRateTest : public ::testing::TestWithParam<WordRateCase> {};

TEST_P(WordRateTest, RoundsTheMinuteAndTruncatesTheTotal)
{
    TestSystem t;
    t.clock.timeText = QStringLiteral("10:41:03");
    t.state().MinuteWords = GetParam().minuteWords;
    t.state().TotalWords = GetParam().totalBefore;

    t.system.keyer().UpdateWordRate();

    EXPECT_EQ(t.controls().Label2[1]->text(), QString::fromLatin1(GetParam().perMinute));
    EXPECT_EQ(t.controls().Label2[3]->text(), QString::fromLatin1(GetParam().total));
    EXPECT_EQ(t.controls().Label2[2]->text(), QStringLiteral("10:41:03"));
    EXPECT_EQ(t.state().MinuteWords, 0);
    EXPECT_EQ(t.state().MinuteStamp, QStringLiteral("41"));
}

INSTANTIATE_TEST_SUITE_P(Figures, WordRateTest,
                         ::testing::Values(WordRateCase{12.4, 0, "12", "12"}, WordRateCase{12.6, 0, "13", "12"},
                                           WordRateCase{12.8, 0, "13", "12"}, WordRateCase{0.2, 12.6, "0", "12"}));

TEST(Keyer, FiftyCharactersMakeTenWholeWords)
{
    TestSystem t;
    t.state().Rate = 0;
    t.state().CharCode = 'E';
    for (int i = 0; i < 50; ++i)
        t.system.keyer().SendCharacter();
    t.system.keyer().UpdateWordRate();
    EXPECT_EQ(t.controls().Label2[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(t.controls().Label2[3]->text(), QStringLiteral("10"));
}

TEST(Keyer, BeginSessionResetsTheCountsAndDimsTheButtons)
{
    TestSystem t;
    t.clock.timeText = QStringLiteral("23:59:58");
    t.state().MinuteWords = 3;
    t.state().TotalWords = 9;
    t.files.files[QStringLiteral("A.TXT")] = "A\r\n";
    t.system.activityFiles().sending = t.files.openForReading(QStringLiteral("A.TXT"));

    t.system.keyer().BeginSession();

    EXPECT_EQ(t.controls().Label2[0]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(t.controls().Label2[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(t.controls().Label2[2]->text(), QStringLiteral("23:59:58"));
    EXPECT_EQ(t.controls().Label2[3]->text(), QStringLiteral("0"));
    EXPECT_FALSE(t.controls().Label7->isHidden());
    EXPECT_EQ(t.state().MinuteWords, 0);
    EXPECT_EQ(t.state().TotalWords, 0);
    EXPECT_EQ(t.state().MinuteStamp, QStringLiteral("59"));
    EXPECT_EQ(t.controls().StopIt->backColour(), Colours::Yellow);
    EXPECT_EQ(t.files.openCount(), 0);
}

} // namespace
