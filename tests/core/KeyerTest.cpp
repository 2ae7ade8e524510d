#include "CoreRig.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Moves the speed slider as the user does; the window passes each change to the keyer.
void moveSlider(CoreRig& rig, int value)
{
    rig.controls.HScroll1->setValue(value);
    rig.keyer.HScroll1_Change();
}

constexpr std::int64_t Millisecond = 1'000'000;
// Where the monotonic clock stands when a timing test starts keying, well past a fresh
// keyer's deadline.
constexpr std::int64_t Start = 7'000 * Millisecond;

struct Stamped {
    int value;
    std::int64_t ms; // from the first write
};

// The port's writes from the `first`, stamped in ms from `from`.
std::vector<Stamped> writesSince(const VirtualPort& port, std::size_t first, std::int64_t from)
{
    std::vector<Stamped> written;
    for (std::size_t i = first; i < port.writes().size(); ++i)
        written.push_back({port.writes()[i].value, (port.writes()[i].nanoseconds - from) / Millisecond});
    return written;
}

void expectWrites(const std::vector<Stamped>& written, const std::vector<Stamped>& expected)
{
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].value, expected[i].value) << "write " << i;
        EXPECT_EQ(written[i].ms, expected[i].ms) << "write " << i;
    }
}

struct KeyingCase {
    const char* name;
    const char* code;
    int slider;
    std::int64_t rate;
    std::vector<Stamped> writes;
    std::int64_t msInAll; // from the first write to the end of the trailing silence
};

class KeyingTest : public ::testing::TestWithParam<KeyingCase> {};

// A unit is slider x 5 ms whatever the Rate: slider x Rate passes, Rate passes to 5 ms.
TEST_P(KeyingTest, KeysEveryElementAndSilenceForItsExactTime)
{
    const KeyingCase& c = GetParam();
    CoreRig rig;
    rig.state.Rate = c.rate;
    moveSlider(rig, c.slider);
    rig.state.CodeTable['K'] = QString::fromLatin1(c.code);
    rig.state.CharCode = 'K';
    // The character starts where the keyer's last deadline lies: a fresh keyer's is 0.
    const std::int64_t start = rig.clock.nanoseconds;
    const std::size_t first = rig.port.writes().size();

    rig.keyer.SendCharacter();

    expectWrites(writesSince(rig.port, first, start), c.writes);
    EXPECT_EQ(rig.state.DelayCounter, rig.state.LetterGap) << "the letter gap is left pending";
    rig.keyer.CountDown();
    EXPECT_EQ(rig.clock.nanoseconds - start, c.msInAll * Millisecond);
    EXPECT_EQ(rig.state.DelayCounter, 0);
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyingTest,
    ::testing::Values(
        // unit 15 ms: a dit is down 15 ms, then 15 + 45 silent
        KeyingCase{"dit", "0", 3, 2, {{1, 0}, {0, 15}, {0, 30}}, 75},
        KeyingCase{"dah", "1", 3, 2, {{1, 0}, {0, 45}, {0, 60}}, 105},
        // slider 1: one unit is Rate passes, 5 ms
        KeyingCase{"ditDahAtSlider1", "01", 1, 5, {{1, 0}, {0, 5}, {1, 10}, {0, 25}, {0, 30}}, 45},
        // slider 40 with no code: only the letter gap
        KeyingCase{"noCode", "", 40, 1, {{0, 0}}, 600},
        // Rate 0: every element is keyed with no delay
        KeyingCase{"rateZero", "0", 40, 0, {{1, 0}, {0, 0}, {0, 0}}, 0},
        // a dah of 1.2e14 passes: its time in ns is beyond 64 bits before the division
        KeyingCase{"hugeRate", "1", 40, 1'000'000'000'000, {{1, 0}, {0, 600}, {0, 800}}, 1400},
        // a digit other than 0 or 1 keys nothing and adds no gap
        KeyingCase{"otherDigitSkipped", "0x1", 1, 1, {{1, 0}, {0, 5}, {1, 10}, {0, 25}, {0, 30}}, 45}),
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

// Rate 1 at slider 2: a unit of 10 ms; E is one dit.
class KeyerTiming : public ::testing::Test {
protected:
    static constexpr std::int64_t Unit = 10 * Millisecond;

    KeyerTiming()
    {
        rig.state.Rate = 1;
        moveSlider(rig, 2);
        rig.state.CodeTable['E'] = QStringLiteral("0");
        rig.state.CharCode = 'E';
        rig.clock.nanoseconds = Start;
    }

    CoreRig rig;
};

TEST_F(KeyerTiming, WordGapKeysUpWaitsEightUnitsAfterACharacterAndHidesTheBusyNotice)
{
    rig.controls.Label14->show();
    rig.keyer.SendCharacter();
    const std::size_t first = rig.port.writes().size();

    rig.keyer.SendWordGap();

    // The word gap's key-up comes as the letter gap ends; the word gap is then pending.
    expectWrites(writesSince(rig.port, first, Start), {{0, 50}});
    EXPECT_EQ(rig.state.DelayCounter, rig.state.WordGap);
    EXPECT_FALSE(rig.controls.Label14->isVisible());
    rig.keyer.CountDown();
    EXPECT_EQ(rig.clock.nanoseconds - rig.port.writes()[first - 2].nanoseconds, 8 * Unit)
        << "silence from the dit's key-up to the end of the word gap";
    EXPECT_EQ(rig.state.DelayCounter, 0);
}

struct TickCase {
    const char* name;
    std::int64_t tickAt; // ms after the word gap's key-up, when the next character is sent
    std::int64_t keyDownAt; // ms after the word gap's key-up
};

class WordGapAbsorbsTheTick : public KeyerTiming, public ::testing::WithParamInterface<TickCase> {};

// The time the caller spends until the next character is part of the word gap, not added to it.
TEST_P(WordGapAbsorbsTheTick, NextKeyDownComesAtTheGapsEndOrAtOnceWhenLater)
{
    rig.keyer.SendCharacter();
    rig.keyer.SendWordGap();
    const std::int64_t gapFrom = rig.port.writes().back().nanoseconds;
    rig.clock.nanoseconds = gapFrom + GetParam().tickAt * Millisecond;
    const std::size_t first = rig.port.writes().size();

    rig.keyer.SendCharacter();

    expectWrites(writesSince(rig.port, first, gapFrom),
                 {{1, GetParam().keyDownAt}, {0, GetParam().keyDownAt + 10}, {0, GetParam().keyDownAt + 20}});
}

INSTANTIATE_TEST_SUITE_P(Ticks, WordGapAbsorbsTheTick,
                         ::testing::Values(TickCase{"atOnce", 0, 40}, TickCase{"withinTheGap", 25, 40},
                                           TickCase{"atTheGapsEnd", 40, 40}, TickCase{"afterTheGap", 55, 55}),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

// A clock that wakes each sleep this late, as a busy machine does.
class LateWakingClock : public FakeClock {
public:
    void sleepUntil(std::int64_t deadline) override { FakeClock::sleepUntil(deadline + Lateness); }
    static constexpr std::int64_t Lateness = 3 * Millisecond;
};

// A late wake-up delays a key change but never shortens a mark, and the next element is
// due where the last deadline puts it, not a full gap after the late key-up.
TEST_F(KeyerTiming, LateWakeUpsNeitherShortenAMarkNorDelayTheRhythm)
{
    LateWakingClock late;
    late.nanoseconds = Start;
    VirtualPort port{std::make_unique<SpaceInput>(), [&late] { return late.nanoseconds; }};
    InlineKeying keying{port, late};
    Keyer keyer{{rig.state, rig.state, rig.state, rig.state, rig.errorNote}, rig.controls, keying, late, rig.desktop, rig.guard, rig.activityFiles};
    rig.state.CodeTable['I'] = QStringLiteral("00");
    rig.state.CharCode = 'I';

    keyer.SendCharacter();

    // Marks of 13 ms (10 + 3 late); the second dit is due 20 ms after the first, woken at 23.
    expectWrites(writesSince(port, 0, Start),
                 {{1, 0}, {0, 13}, {1, 23}, {0, 36}, {0, 46}});
}

// A key-down later than its deadline (a slow tick, a preemption) still keys a whole mark.
TEST_F(KeyerTiming, LateKeyDownKeysAFullMark)
{
    rig.keyer.SendCharacter();
    rig.clock.nanoseconds = rig.port.writes().back().nanoseconds + 100 * Millisecond;
    const std::int64_t late = rig.clock.nanoseconds;
    const std::size_t first = rig.port.writes().size();

    rig.keyer.SendCharacter();

    expectWrites(writesSince(rig.port, first, late), {{1, 0}, {0, 10}, {0, 20}});
}

// A count whose time lies beyond the clock's range waits to the end of the range, never
// wrapping into the past.
TEST_F(KeyerTiming, ACountBeyondTheClocksRangeHoldsAtItsEnd)
{
    rig.state.ElementLength[0] = std::numeric_limits<std::int64_t>::max() / 2;

    rig.keyer.SendCharacter();

    ASSERT_EQ(rig.port.writes().size(), 3u);
    EXPECT_EQ(rig.port.writes()[1].nanoseconds, std::numeric_limits<std::int64_t>::max());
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
