/*
 * Tests a watch that runs its own thread to report changes of one serial input line as
 * time-stamped edges, against a fake device whose clock, modem lines and blocking wait the test
 * moves by hand. Each test builds a watch, waits with awaitWaiter or awaitSleep until the watch
 * thread is blocked in the fake's wait or sleep, toggles a line at a chosen fake time, then pulls
 * edges with nextEdge. Other cases cover drivers that cannot wait and are read once a millisecond
 * instead, failed calls that end the watch, and destruction while the thread is blocked. The last
 * suite checks CountedLevelChanges, which turns a change count and a level read together into the
 * list of levels passed through.
 */
#include "FakeSerialCalls.h"
#include "RaisedError.h"

#include "platform/port/serial/CountedLevelChanges.h"
#include "platform/port/common/PortTime.h"
#include "platform/port/serial/SerialInputWatch.h"
#include "platform/port/serial/SerialPort.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <cerrno>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <vector>

namespace {

// Nanoseconds per millisecond; edge stamps and sleep deadlines in these tests are nanoseconds on
// the fake clock.
constexpr std::int64_t Millisecond = 1'000'000;
// The fake clock's time when each watch is built; polling deadlines step from it, so the first
// sleep ends at WatchStart + Millisecond.
constexpr std::int64_t WatchStart = 5 * Millisecond;
const QString DevicePath = QStringLiteral("/dev/ttyUSB0");
// Said when waiting is impossible; tests expect it exactly once, even over several watches on one
// port.
const QString PollingSaid = QStringLiteral(
    "velkor: /dev/ttyUSB0 cannot report changes of its input line; it is read once a millisecond instead");

// Far enough ahead that nextEdge returns only when the thread hands it a change or ends.
std::int64_t farDeadline()
{
    // Taken from the real steady clock, not the fake device clock, because it bounds how long the
    // test thread blocks in nextEdge.
    return steadyNanoseconds() + 10'000 * Millisecond;
}

// A deadline already passed: nextEdge returns at once.
std::int64_t passedDeadline()
{
    // Used to show that nothing more is queued, without blocking.
    return steadyNanoseconds() - Millisecond;
}

// Which threads asked to be raised.
class RecordingPriority : public TimingPriority {
public:
    // The lock is needed because the watch thread calls this while the test thread reads raised();
    // returning false reports the raise as not granted, and the tests show the watch carries on
    // regardless.
    bool raiseCallingThread() override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        raised_.push_back(std::this_thread::get_id());
        return false;
    }
    // Returns a copy taken under the lock, so the test can inspect it while the watch thread still
    // runs.
    std::vector<std::thread::id> raised()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return raised_;
    }

private:
    std::mutex mutex_;
    std::vector<std::thread::id> raised_;
};

class SerialInputWatchTest : public ::testing::Test {
protected:
    // Opening the device and setting its clock fixes the watch's start time at WatchStart.
    SerialInputWatchTest()
    {
        device.open = true;
        device.now = WatchStart;
    }

    // Watches CTS unless told otherwise; both text callbacks append to said, and the clock and
    // sleep go to the fake device, so every time the watch reads or sleeps to is under the test's
    // control.
    std::unique_ptr<SerialInputWatch> watch(SerialInputLine input = {TIOCM_CTS})
    {
        return std::make_unique<SerialInputWatch>(
            WatchedSerialDevice{calls, SerialDeviceFd, DevicePath, input}, priority,
            [this](const QString& line) { said.append(line); },
            [this](const QString& line) { said.append(line); }, [this] { return device.clock(); },
            [this](std::int64_t deadline) { device.sleepUntil(deadline); });
    }

    FakeSerialDevice device;
    FakeSerialCalls calls{device};
    RecordingPriority priority;
    QStringList said; // only the test's thread says anything
};

// ASSERT here returns only from this helper, so a missing edge fails the test and the caller
// carries on.
void expectEdge(InputEdges& edges, std::int64_t nanoseconds, bool mark)
{
    const std::optional<InputEdge> edge = edges.nextEdge(farDeadline());
    ASSERT_TRUE(edge) << "no change to " << mark << " at " << nanoseconds;
    EXPECT_EQ(edge->nanoseconds, nanoseconds);
    EXPECT_EQ(edge->mark, mark) << "at " << nanoseconds;
}

// One case: the modem bit to watch, whether the line is active low, and the name that becomes the
// test's suffix.
struct WatchedLine {
    const char* name;
    int line;
    bool activeLow;
};

class WatchedLineTest : public SerialInputWatchTest, public ::testing::WithParamInterface<WatchedLine> {};

TEST_P(WatchedLineTest, EachChangeOfTheLineIsStampedWhenTheThreadWakesForIt)
{
    const WatchedLine& watched = GetParam();
    // The watched line starts raised, so startLevel is true unless active low; each toggle flips
    // the mark, giving activeLow at 7 ms and its inverse at 9 ms.
    device.lines = watched.line;
    const auto edges = watch({watched.line, watched.activeLow});
    EXPECT_EQ(edges->startLevel(), !watched.activeLow);

    // Each toggle is made only once the thread is blocked in the wait, so the stamp is exactly the
    // toggle's fake time.
    device.awaitWaiter();
    // The other lines change at 6 ms, yet the next edge is the watched line's at 7 ms.
    for (const int otherLine : {TIOCM_CTS, TIOCM_DSR, TIOCM_CAR})
        if (otherLine != watched.line)
            device.toggle(otherLine, 6 * Millisecond); // wakes nothing
    device.toggle(watched.line, 7 * Millisecond);
    expectEdge(*edges, 7 * Millisecond, watched.activeLow);
    device.awaitWaiter();
    device.toggle(watched.line, 9 * Millisecond);
    expectEdge(*edges, 9 * Millisecond, !watched.activeLow);
    // No edge is left over, and a driver that can wait makes the watch say nothing.
    EXPECT_FALSE(edges->nextEdge(passedDeadline()));
    EXPECT_TRUE(said.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(InputLines, WatchedLineTest,
                         ::testing::Values(WatchedLine{"Cts", TIOCM_CTS, false}, WatchedLine{"Dsr", TIOCM_DSR, false},
                                           WatchedLine{"Dcd", TIOCM_CAR, false},
                                           WatchedLine{"CtsActiveLow", TIOCM_CTS, true},
                                           WatchedLine{"DcdActiveLow", TIOCM_CAR, true}),
                         [](const ::testing::TestParamInfo<WatchedLine>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SerialInputWatchTest, ChangesMissedBetweenWakesComeInOrderWithTheStampOfTheWakeThatFoundThem)
{
    const auto edges = watch();
    EXPECT_FALSE(edges->startLevel());
    device.awaitWaiter();
    // A pulse of two changes leaves CTS low, yet both are reported, rising then falling, each
    // stamped with the single wake at 8 ms.
    device.toggle(TIOCM_CTS, 8 * Millisecond, 2); // a pulse over before the thread looks
    expectEdge(*edges, 8 * Millisecond, true);
    expectEdge(*edges, 8 * Millisecond, false);
    device.awaitWaiter();
    // Three changes from low end high: true, false, true, all at 9 ms.
    device.toggle(TIOCM_CTS, 9 * Millisecond, 3);
    expectEdge(*edges, 9 * Millisecond, true);
    expectEdge(*edges, 9 * Millisecond, false);
    expectEdge(*edges, 9 * Millisecond, true);
    EXPECT_FALSE(edges->nextEdge(passedDeadline()));
}

TEST_F(SerialInputWatchTest, AChangeJustAfterALookIsFoundBeforeTheNextWaitBegins)
{
    const auto edges = watch();
    device.awaitWaiter();
    {
        // The fake applies this 8 ms change just after the watch's next read of the lines, so the
        // second edge only appears if the watch looks again before blocking.
        const std::lock_guard<std::mutex> lock(device.mutex);
        device.changeAfterNextRead = FakeSerialDevice::LateChange{TIOCM_CTS, 8 * Millisecond};
    }
    device.toggle(TIOCM_CTS, 7 * Millisecond);
    expectEdge(*edges, 7 * Millisecond, true);
    expectEdge(*edges, 8 * Millisecond, false);
}

TEST_F(SerialInputWatchTest, TheWatchRaisesItsOwnThreadAndNotTheCallers)
{
    const auto edges = watch();
    device.awaitWaiter();
    // Exactly one raise, made from a thread other than the test's, so building the watch never
    // raises the caller's thread.
    const std::vector<std::thread::id> raised = priority.raised();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NE(raised[0], std::this_thread::get_id());
}

TEST_F(SerialInputWatchTest, DestroyingTheWatchEndsAThreadBlockedInTheWait)
{
    auto edges = watch();
    device.awaitWaiter();
    edges.reset(); // returns only once the thread is joined
    const std::lock_guard<std::mutex> lock(device.mutex);
    // The fake clears waiter when its blocked wait returns; seeing it clear after reset shows the
    // destructor woke the wait.
    EXPECT_FALSE(device.waiter);
}

// Which fake call fails, "wait" or "count", and the errno it fails with.
struct CannotWait {
    const char* name;
    const char* failingCall;
    int error;
};

class CannotWaitTest : public SerialInputWatchTest, public ::testing::WithParamInterface<CannotWait> {};

TEST_P(CannotWaitTest, ADriverThatCannotWaitIsReadOnceAMillisecondAndSaidOnce)
{
    device.failingCall = QString::fromLatin1(GetParam().failingCall);
    device.failingCallError = GetParam().error;
    const auto edges = watch();

    // Without a wait the thread sleeps to deadlines a millisecond apart: first 6 ms; moving the
    // clock there lets it read and sleep to 7 ms.
    EXPECT_EQ(device.awaitSleep(), WatchStart + Millisecond);
    device.setTime(WatchStart + Millisecond);
    EXPECT_EQ(device.awaitSleep(), WatchStart + 2 * Millisecond);
    device.toggle(TIOCM_CTS, WatchStart + 2 * Millisecond + 300'000); // the thread wakes late
    expectEdge(*edges, WatchStart + 2 * Millisecond + 300'000, true);
    EXPECT_EQ(device.awaitSleep(), WatchStart + 3 * Millisecond) << "the deadlines keep their step";
    device.toggle(TIOCM_CTS, WatchStart + 9 * Millisecond); // very late: the missed reads are skipped
    expectEdge(*edges, WatchStart + 9 * Millisecond, false);
    // Woken at 14 ms, it sleeps to 15 ms, one step on, not through each missed step in turn.
    EXPECT_EQ(device.awaitSleep(), WatchStart + 10 * Millisecond);
    // The fallback is said once and no error is raised.
    EXPECT_EQ(said, QStringList{PollingSaid});
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, CannotWaitTest,
    ::testing::Values(CannotWait{"NoWaitEinval", "wait", EINVAL}, CannotWait{"NoWaitEnotty", "wait", ENOTTY},
                      CannotWait{"NoWaitEnoioctlcmd", "wait", 515}, CannotWait{"NoWaitEio", "wait", EIO},
                      CannotWait{"NoCountsEinval", "count", EINVAL}, CannotWait{"NoCountsEio", "count", EIO}),
    [](const ::testing::TestParamInfo<CannotWait>& info) { return std::string(info.param.name); });

TEST_F(SerialInputWatchTest, DestroyingAPollingWatchEndsItsSleep)
{
    device.failFromNow(ENOTTY, QStringLiteral("wait"));
    auto edges = watch();
    device.awaitSleep();
    edges.reset();
    // sleepingUntil cleared after reset shows the destructor cut the polling sleep short.
    EXPECT_FALSE(device.sleepingUntil);
}

struct WatchFailure {
    const char* name;
    const char* failingCall; // empty for every call
    int error;
    // The ErrorNumber that nextEdge is expected to raise.
    int expectedNumber;
    // Whether waiting fails from the start, so the thread polls from its first step.
    bool polling;
};

class WatchFailureTest : public SerialInputWatchTest, public ::testing::WithParamInterface<WatchFailure> {};

TEST_P(WatchFailureTest, AFailedCallEndsTheWatchAfterTheChangesBeforeIt)
{
    const WatchFailure& failure = GetParam();
    if (failure.polling)
        device.failFromNow(EINVAL, QStringLiteral("wait"));
    const auto edges = watch();
    // Changes before the failure come first.
    const auto awaitThread = [&] { failure.polling ? void(device.awaitSleep()) : device.awaitWaiter(); };
    awaitThread();
    device.toggle(TIOCM_CTS, WatchStart + Millisecond);
    expectEdge(*edges, WatchStart + Millisecond, true);
    awaitThread();
    // From here the named call fails; the toggle at 2 ms makes the thread wake or read and hit it.
    device.failFromNow(failure.error, QString::fromLatin1(failure.failingCall));
    device.toggle(TIOCM_CTS, WatchStart + 2 * Millisecond); // the next wake or read

    // Both calls raise the same number: once failed, the watch stays failed.
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(raisedErrorNumber([&] { edges->nextEdge(farDeadline()); }), failure.expectedNumber);
    const QString reason = QString::fromLatin1(failure.expectedNumber == ErrorNumber::DeviceIoError
                                                   ? "Input/output error"
                                                   : "No such device");
    EXPECT_EQ(said.back(), QStringLiteral("velkor: cannot watch /dev/ttyUSB0: ") + reason);
    // Polling adds the fallback line, hence two lines; the failure is said once though nextEdge
    // raised twice.
    EXPECT_EQ(said.size(), failure.polling ? 2 : 1) << "the failure is said once";
}

// As these cases show, EIO becomes DeviceIoError and ENODEV DeviceUnavailable.
INSTANTIATE_TEST_SUITE_P(
    Calls, WatchFailureTest,
    ::testing::Values(
        WatchFailure{"WaitAfterItWorked", "wait", EIO, ErrorNumber::DeviceIoError, false},
        WatchFailure{"ReadAfterAWake", "read", ENODEV, ErrorNumber::DeviceUnavailable, false},
        WatchFailure{"ReadWhilePolling", "read", EIO, ErrorNumber::DeviceIoError, true},
        WatchFailure{"EveryCallWhilePolling", "", ENODEV, ErrorNumber::DeviceUnavailable, true}),
    [](const ::testing::TestParamInfo<WatchFailure>& info) { return std::string(info.param.name); });

TEST_F(SerialInputWatchTest, ALineThatCannotBeReadAtTheStartIsRaisedFromTheWatchItself)
{
    device.failFromNow(EIO, QStringLiteral("read"));
    // A failed first read of the line makes the constructor itself raise and say why.
    EXPECT_EQ(raisedErrorNumber([&] { watch(); }), ErrorNumber::DeviceIoError);
    EXPECT_EQ(said, QStringList{QStringLiteral("velkor: cannot watch /dev/ttyUSB0: Input/output error")});
}

TEST_F(SerialInputWatchTest, ThePortWatchesItsWiredLineAndSaysPollingOnceOverManyWatches)
{
    // Wired with DSR as input, so watchInput watches DSR without being told the line.
    SerialPort port(SerialWiring{DevicePath, TIOCM_DTR, TIOCM_DSR, TIOCM_RTS},
                    std::make_unique<FakeSerialCalls>(device), [this](const QString& line) { said.append(line); },
                    [this] { return device.clock(); }, [this](std::int64_t deadline) { device.sleepUntil(deadline); });
    {
        const auto edges = port.watchInput(889, priority);
        device.awaitWaiter();
        device.toggle(TIOCM_DSR, 6 * Millisecond);
        expectEdge(*edges, 6 * Millisecond, true);
    }
    // Both later watches poll; after the first watch's toggle DSR is high, so the first starts
    // true and sees false, the second starts false and sees true.
    device.failFromNow(EINVAL, QStringLiteral("wait"));
    for (int watchCount = 0; watchCount < 2; ++watchCount) {
        const auto edges = port.watchInput(889, priority);
        EXPECT_EQ(edges->startLevel(), watchCount == 0);
        const std::int64_t deadline = device.awaitSleep();
        device.toggle(TIOCM_DSR, deadline);
        expectEdge(*edges, deadline, watchCount == 1);
    }
    // Two polling watches on one port still say the fallback once.
    EXPECT_EQ(said, QStringList{PollingSaid});
}

// A start level and count, then looks, each a count and level read together with the levels
// since() must return.
struct CountedCase {
    const char* name;
    bool startLevel;
    int startCount;
    struct Look {
        int count;
        bool level;
        std::vector<bool> levels;
    };
    std::vector<Look> looks;
};

// Lets gtest print the case by name instead of as raw bytes.
void PrintTo(const CountedCase& counted, std::ostream* os)
{
    *os << counted.name;
}

class CountedLevelChangesTest : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedLevelChangesTest, ReportsEveryCountedChangeAndEndsAtTheLevelRead)
{
    const CountedCase& counted = GetParam();
    // One object takes all looks in order, so what each look reports depends on the looks before
    // it.
    CountedLevelChanges changes(counted.startLevel, counted.startCount);
    for (const CountedCase::Look& look : counted.looks)
        EXPECT_EQ(changes.since(look.count, look.level), look.levels) << look.count << " " << look.level;
}

// Worked cases: from count 0 low, count 2 low gives true, false. Then count 5 high gives true,
// false, true. A level that changed before its count was bumped is reported at once and not again
// when the count catches up. A count that merged two changes stays one behind, so the level
// decides. INT_MAX to INT_MIN counts as one change.
INSTANTIATE_TEST_SUITE_P(
    Looks, CountedLevelChangesTest,
    ::testing::Values(
        CountedCase{"OneChangeEach", false, 4, {{5, true, {true}}, {6, false, {false}}}},
        CountedCase{"NothingNew", true, 4, {{4, true, {}}}},
        CountedCase{"APulseBetweenWakes", false, 0, {{2, false, {true, false}}, {5, true, {true, false, true}}}},
        // A change after the count was read shows in the level first.
        CountedCase{"TheLevelAheadOfTheCount", false, 0, {{0, true, {true}}, {1, true, {}}, {2, false, {false}}}},
        CountedCase{"TheLevelAheadAfterAPulse", false, 0, {{1, false, {true, false}}, {2, false, {}}}},
        // A driver that counted two changes as one is behind from then on.
        CountedCase{"ACountThatFallsBehind", false, 0, {{1, false, {true, false}}, {1, true, {true}}, {2, true, {}}}},
        CountedCase{"TheCountWraps", true, INT_MAX, {{INT_MIN, false, {false}}, {INT_MIN + 2, false, {true, false}}}}),
    [](const ::testing::TestParamInfo<CountedCase>& info) { return std::string(info.param.name); });

} // namespace
