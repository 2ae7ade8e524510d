#include "CoreRig.h"
#include "SteppedClock.h"
#include "core/KeyingThread.h"
#include "platform/port/wrappers/FailingPort.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t Millisecond = 1'000'000;
constexpr std::int64_t Start = 7'000 * Millisecond;
constexpr std::int16_t DataRegister = 888;

// A write as value and ms from Start.
using Written = std::pair<int, std::int64_t>;

// The keyer hands its steps to the keying thread, which sleeps through a clock the test moves
// on. Rate 1 at slider 2: a unit of 10 ms. N (dah dit) keys 1@0 0@30 1@40 0@50 0@60, then 30 ms
// of letter gap are pending; E (dit) keys 1 0@+10 0@+20.
class KeyingThreadTest : public ::testing::Test {
protected:
    KeyingThreadTest()
    {
        rig.state.Rate = 1;
        keyer.setSpeed(2);
        rig.state.CodeTable['E'] = QStringLiteral("0");
        rig.state.CodeTable['N'] = QStringLiteral("10");
    }

    ~KeyingThreadTest() override
    {
        // A thread left asleep must wake to end.
        if (thread) {
            thread->abort();
            clock.moveTo(std::numeric_limits<std::int64_t>::max());
        }
    }

    void send(char character)
    {
        keyer.send(KeyedItem::character(character));
    }

    std::vector<Written> written() const
    {
        std::vector<Written> all;
        for (const PortWrite& write : port.writes())
            all.emplace_back(write.value, (write.nanoseconds - Start) / Millisecond);
        return all;
    }

    // Lets the thread sleep on to the deadline, ms from Start, through any shorter slices.
    void passTo(std::int64_t ms)
    {
        const std::int64_t deadline = Start + ms * Millisecond;
        for (;;) {
            const std::optional<std::int64_t> sleeper = clock.awaitSleeper();
            ASSERT_TRUE(sleeper) << "the thread sleeps toward " << ms << " ms";
            if (*sleeper >= deadline) {
                EXPECT_EQ((*sleeper - Start) / Millisecond, ms) << "the next deadline";
                clock.moveTo(deadline);
                return;
            }
            clock.moveTo(*sleeper);
        }
    }

    // Waits until the thread has keyed everything handed over.
    void awaitIdle()
    {
        while (thread->keying())
            std::this_thread::yield();
    }

    CoreRig rig;
    SteppedClock clock{Start};
    VirtualPort port{std::make_unique<SpaceInput>(), [this] { return clock.monotonicNanoseconds(); }};
    NormalPriority priority;
    std::vector<int> reported;
    int toldReady = 0;
    bool readyWhenTold = false;
    std::unique_ptr<KeyingThread> thread = std::make_unique<KeyingThread>(
        port, clock, priority, [this](const RunTimeError& error) { reported.push_back(error.number()); },
        [this] {
            ++toldReady;
            readyWhenTold = thread->readyForNextStep();
        });
    Keyer keyer{{rig.state, rig.state, rig.state}, *thread, clock, rig.sendingView};
    StopHandler stop{{rig.state, rig.state, rig.state, rig.state}, rig.controls, rig.activityFiles, port, clock, *thread, rig.guard};
};

TEST_F(KeyingThreadTest, KeysEachActionAtItsDeadlineInTheOrderHanded)
{
    send('N');
    send('E');

    // The wait from 60 to 90 is longer than a slice: it is dozed, then slept exactly.
    for (std::int64_t ms : {30, 40, 50, 60, 90, 100, 110})
        passTo(ms);
    awaitIdle();

    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}, {0, 30}, {1, 40}, {0, 50}, {0, 60}, {1, 90}, {0, 100}, {0, 110}}));
}

TEST_F(KeyingThreadTest, StopMidCharacterEndsItThenKeysUpAndDropsTheRest)
{
    send('N');
    send('E');
    send('E');
    ASSERT_TRUE(clock.awaitSleeper()); // the dah is down

    stop.StopIt_Click();

    EXPECT_EQ(rig.state.Mode, Modes::Idle) << "handled at once";
    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}})) << "the key-up waits for the character's end";
    for (std::int64_t ms : {30, 40, 50, 60})
        passTo(ms);
    awaitIdle();
    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}, {0, 30}, {1, 40}, {0, 50}, {0, 60}, {0, 60}}));
    EXPECT_TRUE(thread->readyForNextStep());
}

// A logger's abort does not wait for the character's end: the dah being keyed is cut at the
// end of the slice the thread is dozing through, and nothing after it is keyed.
TEST_F(KeyingThreadTest, CuttingShortPutsTheKeyUpWithinASliceEvenInTheMiddleOfAMark)
{
    EXPECT_FALSE(thread->keyUpAtOnce(DataRegister)) << "nothing keyed: the caller keys up";
    rig.state.CodeTable['T'] = QStringLiteral("1");
    keyer.setSpeed(20); // a dah of 300 ms, dozed in slices
    send('T');
    send('T');
    const std::optional<std::int64_t> sleeper = clock.awaitSleeper();
    ASSERT_TRUE(sleeper);
    ASSERT_LT(*sleeper, Start + 300 * Millisecond) << "the dah is dozed through in slices";

    keyer.cutShort();
    clock.moveTo(*sleeper);
    awaitIdle();

    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}, {0, (*sleeper - Start) / Millisecond}}));
    EXPECT_TRUE(thread->readyForNextStep());
}

// A logger's text that comes at once after an abort is handed behind the abort's key-up; the
// source pauses until told that the keyer is ready again, and must be told once the key-up is
// made, or the text stalls after its first character.
TEST_F(KeyingThreadTest, AStepHandedBehindAnAbortsKeyUpIsToldReadyOnceTheKeyUpIsMade)
{
    rig.state.CodeTable['T'] = QStringLiteral("1");
    keyer.setSpeed(20); // a dah of 300 ms, dozed in slices
    send('T');
    const std::optional<std::int64_t> sleeper = clock.awaitSleeper();
    ASSERT_TRUE(sleeper);

    keyer.cutShort();
    send('E');
    EXPECT_FALSE(keyer.readyForNextStep()) << "the key-up and E wait";
    clock.moveTo(*sleeper);
    ASSERT_TRUE(clock.awaitSleeper()); // the key-up is made; E waits for its deadline
    QCoreApplication::processEvents();

    EXPECT_EQ(toldReady, 1);
    EXPECT_TRUE(readyWhenTold);
}

TEST_F(KeyingThreadTest, StopWithNothingBegunKeysUpAtOnceAndANewStartQueuesAfter)
{
    stop.StopIt_Click();
    EXPECT_EQ(written(), (std::vector<Written>{{0, 0}})) << "idle: keyed up by the caller";

    send('E');
    send('E');
    passTo(10);
    passTo(20);
    // The second E only waits out the first one's letter gap, dozed in slices, then slept: not begun.
    std::int64_t dozedTo = Start + 20 * Millisecond;
    for (std::optional<std::int64_t> sleeper = clock.awaitSleeper(); sleeper && *sleeper < Start + 50 * Millisecond;
         sleeper = clock.awaitSleeper()) {
        dozedTo = *sleeper;
        clock.moveTo(dozedTo);
    }
    ASSERT_EQ(clock.awaitSleeper(), Start + 50 * Millisecond);
    stop.StopIt_Click();
    EXPECT_FALSE(thread->keying());
    EXPECT_EQ(written().back(), Written(0, (dozedTo - Start) / Millisecond)) << "keyed up by the caller";

    send('E');
    passTo(50);
    passTo(60);
    passTo(70);
    awaitIdle();
    const std::int64_t stoppedAt = (dozedTo - Start) / Millisecond;
    EXPECT_EQ(written(),
              (std::vector<Written>{{0, 0}, {1, 0}, {0, 10}, {0, 20}, {0, stoppedAt}, {1, 50}, {0, 60}, {0, 70}}))
        << "the dropped E is never keyed";
}

TEST_F(KeyingThreadTest, QuitMidCharacterKeysUpAtOnceAndNothingMoreIsKeyed)
{
    send('N');
    send('E');
    ASSERT_TRUE(clock.awaitSleeper());

    thread->abort();
    keyUpEveryPort(port, DataRegister); // as Quit does
    EXPECT_FALSE(thread->keying());
    send('E');
    clock.moveTo(Start + 1'000 * Millisecond);
    thread.reset(); // joined

    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}, {0, 0}}));
}

TEST_F(KeyingThreadTest, ReadyForTheNextStepOnlyWithAtMostOneWaiting)
{
    EXPECT_TRUE(keyer.readyForNextStep());
    send('E');
    EXPECT_TRUE(keyer.readyForNextStep()) << "one being keyed";
    send('E');
    EXPECT_FALSE(keyer.readyForNextStep()) << "one being keyed, one waiting";

    passTo(10);
    passTo(20);
    ASSERT_TRUE(clock.awaitSleeper()); // the first E is keyed; the second waits for its deadline
    EXPECT_TRUE(keyer.readyForNextStep());
    EXPECT_TRUE(keyer.keying());
    EXPECT_EQ(toldReady, 0) << "told on the window's thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(toldReady, 1);
    EXPECT_TRUE(readyWhenTold) << "told once the thread says so when asked";
}

TEST_F(KeyingThreadTest, StraightKeyWritesWaitBehindAFinishingStep)
{
    send('N');
    ASSERT_TRUE(clock.awaitSleeper());
    stop.StopIt_Click();

    keyer.writeAtOnce(1);
    keyer.writeAtOnce(0);

    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}}));
    for (std::int64_t ms : {30, 40, 50, 60})
        passTo(ms);
    awaitIdle();
    // After the character and Stop's key-up, without waiting out the letter gap.
    EXPECT_EQ(written(), (std::vector<Written>{{1, 0}, {0, 30}, {1, 40}, {0, 50}, {0, 60}, {0, 60}, {1, 60}, {0, 60}}));
}

TEST(KeyingThread, AFailureIsReportedOnTheWindowsThreadAndNothingIsKeyedUntilThen)
{
    FailingPort port{RunTimeError::withNumber(ErrorNumber::DeviceIoError)};
    SteppedClock clock{Start};
    NormalPriority priority;
    std::vector<int> reported;
    KeyingThread thread{port, clock, priority, [&](const RunTimeError& error) { reported.push_back(error.number()); }};
    const KeyingStep keyDown{KeyAction{DataRegister, 1, 0, true, true}};

    thread.hand(keyDown);
    while (thread.keying())
        std::this_thread::yield();

    EXPECT_TRUE(reported.empty()) << "reported through the event loop";
    EXPECT_FALSE(thread.readyForNextStep());
    thread.hand(keyDown);
    EXPECT_FALSE(thread.keying()) << "dropped until the failure is reported";
    QElapsedTimer elapsed;
    elapsed.start();
    while (reported.empty() && !elapsed.hasExpired(5000))
        QCoreApplication::processEvents();
    EXPECT_EQ(reported, std::vector<int>{ErrorNumber::DeviceIoError});
    EXPECT_TRUE(thread.readyForNextStep());
}

} // namespace
