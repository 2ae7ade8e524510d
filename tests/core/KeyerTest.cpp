#include "CoreRig.h"
#include "core/KeyerEvents.h"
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
    rig.timing.HScroll1_Change();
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

// A unit is slider x 5 ms whatever the Rate: slider x Rate counts, Rate counts to 5 ms.
TEST_P(KeyingTest, KeysEveryElementAndSilenceForItsExactTime)
{
    const KeyingCase& c = GetParam();
    CoreRig rig;
    rig.state.Rate = c.rate;
    moveSlider(rig, c.slider);
    rig.state.CodeTable['K'] = QString::fromLatin1(c.code);
    // The character starts where the keyer's last deadline lies: a fresh keyer's is 0.
    const std::int64_t start = rig.clock.nanoseconds;
    const std::size_t first = rig.port.writes().size();

    rig.keyer.send(KeyedItem::character('K'));

    expectWrites(writesSince(rig.port, first, start), c.writes);
    EXPECT_EQ(rig.keyer.silenceEnds() - start, c.msInAll * Millisecond) << "the letter gap is left pending";
    rig.keying.waitOutPending();
    EXPECT_EQ(rig.clock.nanoseconds - start, c.msInAll * Millisecond);
    EXPECT_DOUBLE_EQ(rig.state.MinuteWords, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyingTest,
    ::testing::Values(
        // unit 15 ms: a dit is down 15 ms, then 15 + 45 silent
        KeyingCase{"dit", "0", 3, 2, {{1, 0}, {0, 15}, {0, 30}}, 75},
        KeyingCase{"dah", "1", 3, 2, {{1, 0}, {0, 45}, {0, 60}}, 105},
        // slider 1: one unit is Rate counts, 5 ms
        KeyingCase{"ditDahAtSlider1", "01", 1, 5, {{1, 0}, {0, 5}, {1, 10}, {0, 25}, {0, 30}}, 45},
        // slider 40 with no code: only the letter gap
        KeyingCase{"noCode", "", 40, 1, {{0, 0}}, 600},
        // Rate 0: every element is keyed with no delay
        KeyingCase{"rateZero", "0", 40, 0, {{1, 0}, {0, 0}, {0, 0}}, 0},
        // a dah of 1.2e14 counts: its time in ns is beyond 64 bits before the division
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
        rig.clock.nanoseconds = Start;
    }

    void sendE() { rig.keyer.send(KeyedItem::character('E')); }

    CoreRig rig;
};

TEST_F(KeyerTiming, WordGapKeysUpWaitsEightUnitsAfterACharacterAndHidesTheBusyNotice)
{
    rig.controls.Label14->show();
    sendE();
    const std::size_t first = rig.port.writes().size();

    rig.keyer.send(KeyedItem::wordSpace());

    // The word gap's key-up comes as the letter gap ends; the word gap is then pending.
    expectWrites(writesSince(rig.port, first, Start), {{0, 50}});
    EXPECT_EQ(rig.keyer.silenceEnds() - rig.port.writes().back().nanoseconds, 4 * Unit);
    EXPECT_FALSE(rig.controls.Label14->isVisible());
    rig.keying.waitOutPending();
    EXPECT_EQ(rig.clock.nanoseconds - rig.port.writes()[first - 2].nanoseconds, 8 * Unit)
        << "silence from the dit's key-up to the end of the word gap";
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
    sendE();
    rig.keyer.send(KeyedItem::wordSpace());
    const std::int64_t gapFrom = rig.port.writes().back().nanoseconds;
    rig.clock.nanoseconds = gapFrom + GetParam().tickAt * Millisecond;
    const std::size_t first = rig.port.writes().size();

    sendE();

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
    Keyer keyer{{rig.state, rig.state, rig.state}, keying, late, rig.sendingView};
    rig.state.CodeTable['I'] = QStringLiteral("00");

    keyer.send(KeyedItem::character('I'));

    // Marks of 13 ms (10 + 3 late); the second dit is due 20 ms after the first, woken at 23.
    expectWrites(writesSince(port, 0, Start),
                 {{1, 0}, {0, 13}, {1, 23}, {0, 36}, {0, 46}});
}

// A key-down later than its deadline (a slow tick, a preemption) still keys a whole mark.
TEST_F(KeyerTiming, LateKeyDownKeysAFullMark)
{
    sendE();
    rig.clock.nanoseconds = rig.port.writes().back().nanoseconds + 100 * Millisecond;
    const std::int64_t late = rig.clock.nanoseconds;
    const std::size_t first = rig.port.writes().size();

    sendE();

    expectWrites(writesSince(rig.port, first, late), {{1, 0}, {0, 10}, {0, 20}});
}

// A count whose time lies beyond the clock's range waits to the end of the range, never
// wrapping into the past.
TEST_F(KeyerTiming, ACountBeyondTheClocksRangeHoldsAtItsEnd)
{
    rig.state.ElementLength[0] = std::numeric_limits<std::int64_t>::max() / 2;

    sendE();

    ASSERT_EQ(rig.port.writes().size(), 3u);
    EXPECT_EQ(rig.port.writes()[1].nanoseconds, std::numeric_limits<std::int64_t>::max());
}

// What a keyer's listener hears, in order.
class HeardEvents : public KeyerEvents {
public:
    void characterSent(const KeyedItem& item) override
    {
        heard.push_back(item.kind == KeyedItem::Kind::TextCharacter ? "character of text" : "character");
    }
    void wordGapSent() override { heard.push_back("word gap"); }

    std::vector<std::string> heard;
};

struct EventCase {
    const char* name;
    KeyedItem item;
    std::vector<std::string> heard;
};

class KeyerEventsTest : public ::testing::TestWithParam<EventCase> {};

// A keyer no window watches, as a paddle's: the record, the keying and the clock, and a
// listener told of each character and word gap it takes on, whatever it came as.
TEST_P(KeyerEventsTest, TellsTheListenerWhatItTookOn)
{
    Velkor1 state;
    state.CodeTable['E'] = QStringLiteral("0");
    FakeClock clock;
    VirtualPort port{std::make_unique<SpaceInput>(), [&clock] { return clock.nanoseconds; }};
    InlineKeying keying{port, clock};
    HeardEvents events;
    Keyer keyer{{state, state, state}, keying, clock, events};

    keyer.send(GetParam().item);

    EXPECT_EQ(events.heard, GetParam().heard);
    EXPECT_FALSE(port.writes().empty()) << "keyed all the same";
}

INSTANTIATE_TEST_SUITE_P(
    Items, KeyerEventsTest,
    ::testing::Values(EventCase{"character", KeyedItem::character('E'), {"character"}},
                      EventCase{"characterWithoutCode", KeyedItem::character('#'), {"character"}},
                      EventCase{"characterOfText", KeyedItem::textCharacter('E'), {"character of text"}},
                      EventCase{"blankOfText", KeyedItem::textCharacter(' '), {"word gap"}},
                      EventCase{"wordSpace", KeyedItem::wordSpace(), {"word gap"}},
                      EventCase{"loggersSilence", KeyedItem::silenceOf(Millisecond, LineTiming{}), {}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

} // namespace
