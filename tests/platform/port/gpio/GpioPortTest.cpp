/*
 * Runs GpioPort over FakeGpioCalls, which records every call into a FakeGpioChip the fixture owns
 * and can fail chosen calls with a chosen errno. The opening tests check which lines are requested
 * and at what level. The Out32 and Inp32 tests check that the data bits drive key and PTT and that
 * the input reads as bit six. The failure tables check the error number each errno raises and the
 * one line said for it. The watch tests feed stamped pin changes through the fake's own clock,
 * which each wait moves forward, to check marks, deadlines and debouncing.
 */
#include "EdgeList.h"
#include "GpioLevels.h"
#include "KeyAndPttWrites.h"
#include "RaisedError.h"

#include "platform/port/gpio/GpioCalls.h"
#include "platform/port/gpio/GpioPort.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr unsigned PttOffset = 22;

// A change of the input pin: when, and to which level at the pin.
struct PinChange {
    std::int64_t nanoseconds;
    // The level at the pin itself; readInputChange turns it into a mark through the level the
    // watch asked for.
    bool high;
};

// A chip's lines as the tests see them, at their logical (active or not) levels.
struct FakeGpioChip {
    QByteArray openedChip;
    bool keyRequested = false;
    bool keyActive = true; // what a line left unrequested would show; the request must lower it
    bool keyActiveLow = false;
    bool pttRequested = false;
    bool pttActive = true; // likewise
    bool pttActiveLow = false;
    bool inputRequested = false;
    // What readInputLine reports; tests set it directly to change the input outside a watch.
    bool inputActive = false;
    bool inputActiveLow = false;
    // While the input is watched: the pin's changes, read at the level the watch asked for, and
    // the monotonic clock, which a wait moves on to the change it finds or else to its deadline.
    bool inputWatched = false;
    bool watchedActiveLow = false;
    // Read in order from pinChangesRead onward, each once; tests check that the count read reaches
    // the size.
    std::vector<PinChange> pinChanges;
    std::size_t pinChangesRead = 0;
    // Never moves backwards; a test can set it ahead so that every queued change is already due.
    std::int64_t now = 0;
    QStringList changes; // each output line set, in order: "K+" key active, "P-" PTT inactive ...
    // When set, the named call fails with it (every call when the name is empty).
    int error = 0;
    QString failingCall;
};

// Each override first checks, with EXPECT, that the port calls it in a valid order and with the
// wired offset. It then passes its effect through call, so a configured error skips the effect
// entirely.
class FakeGpioCalls : public GpioCalls {
public:
    explicit FakeGpioCalls(FakeGpioChip& chip) : chip_(chip) {}

    int openChip(const QByteArray& chip) override
    {
        return call(QStringLiteral("openChip"), [&] { chip_.openedChip = chip; });
    }
    int requestKeyLine(unsigned offset, bool activeLow) override
    {
        // 17 here and 27 below are the key and input offsets that every fixture helper wires.
        EXPECT_EQ(offset, 17u);
        return call(QStringLiteral("requestKeyLine"), [&] {
            chip_.keyRequested = true;
            chip_.keyActive = false;
            chip_.keyActiveLow = activeLow;
        });
    }
    int requestPttLine(unsigned offset, bool activeLow) override
    {
        EXPECT_EQ(offset, PttOffset);
        return call(QStringLiteral("requestPttLine"), [&] {
            chip_.pttRequested = true;
            chip_.pttActive = false;
            chip_.pttActiveLow = activeLow;
        });
    }
    int requestInputLine(unsigned offset, bool activeLow) override
    {
        EXPECT_EQ(offset, 27u);
        return call(QStringLiteral("requestInputLine"), [&] {
            chip_.inputRequested = true;
            chip_.inputActiveLow = activeLow;
        });
    }
    int setKeyLine(bool active) override
    {
        EXPECT_TRUE(chip_.keyRequested);
        return call(QStringLiteral("setKeyLine"), [&] {
            chip_.keyActive = active;
            chip_.changes.append(active ? QStringLiteral("K+") : QStringLiteral("K-"));
        });
    }
    int setPttLine(bool active) override
    {
        EXPECT_TRUE(chip_.pttRequested);
        return call(QStringLiteral("setPttLine"), [&] {
            chip_.pttActive = active;
            chip_.changes.append(active ? QStringLiteral("P+") : QStringLiteral("P-"));
        });
    }
    int readInputLine(bool& active) override
    {
        EXPECT_TRUE(chip_.inputRequested);
        return call(QStringLiteral("readInputLine"), [&] { active = chip_.inputActive; });
    }
    int watchInputLine(bool activeLow) override
    {
        EXPECT_TRUE(chip_.inputRequested);
        EXPECT_FALSE(chip_.inputWatched);
        return call(QStringLiteral("watchInputLine"), [&] {
            chip_.inputWatched = true;
            chip_.watchedActiveLow = activeLow;
        });
    }
    int unwatchInputLine(bool activeLow) override
    {
        EXPECT_TRUE(chip_.inputWatched);
        // The unwatch must use the level the input was requested with.
        EXPECT_EQ(activeLow, chip_.inputActiveLow);
        return call(QStringLiteral("unwatchInputLine"), [&] { chip_.inputWatched = false; });
    }
    // Sets ready when the next unread change is stamped at or before the later of the deadline and
    // the clock. The clock then moves to that stamp if ready, else to the deadline, and never
    // back. With one change at 50 ms, a wait until 20 ms leaves ready false and the clock at 20
    // ms; a wait until 70 ms is ready, with the clock at 50 ms.
    int waitInputChange(std::int64_t deadline, bool& ready) override
    {
        EXPECT_TRUE(chip_.inputWatched);
        return call(QStringLiteral("waitInputChange"), [&] {
            const bool more = chip_.pinChangesRead < chip_.pinChanges.size();
            const std::int64_t next = more ? chip_.pinChanges[chip_.pinChangesRead].nanoseconds : 0;
            // Counting the clock in the bound makes a change already stamped in the past ready at
            // once, even for a deadline that has passed.
            ready = more && next <= std::max(deadline, chip_.now);
            chip_.now = std::max(chip_.now, ready ? next : deadline);
        });
    }
    int readInputChange(InputEdge& change) override
    {
        EXPECT_TRUE(chip_.inputWatched);
        return call(QStringLiteral("readInputChange"), [&] {
            // at throws std::out_of_range once every queued change has been read.
            const PinChange& pin = chip_.pinChanges.at(chip_.pinChangesRead++);
            // A pin level unequal to activeLow is a mark. When active low, a low pin gives mark
            // true; when active high, a high pin does.
            change = InputEdge{pin.nanoseconds, pin.high != chip_.watchedActiveLow};
        });
    }

private:
    // An error applies to every call when failingCall is empty, else only to the call of that
    // name. A failing call returns the errno without running its effect, so the chip keeps its
    // state from before.
    template <typename Effect>
    int call(const QString& name, Effect effect)
    {
        if (chip_.error && (chip_.failingCall.isEmpty() || chip_.failingCall == name))
            return chip_.error;
        effect();
        return 0;
    }

    // Ports are locals of each test body, so the fixture's chip outlives every fake that writes
    // through this reference.
    FakeGpioChip& chip_;
};

class GpioPortTest : public ::testing::Test {
protected:
    std::unique_ptr<GpioPort> openPort(bool keyActiveLow = false, bool inputActiveLow = false,
                                       std::optional<unsigned> pttLine = std::nullopt, bool pttActiveLow = false)
    {
        return std::make_unique<GpioPort>(
            GpioWiring{QStringLiteral("gpiochip0"), 17, 27, keyActiveLow, inputActiveLow, pttLine, pttActiveLow},
            std::make_unique<FakeGpioCalls>(chip), [this](const QString& line) { say(line); });
    }
    std::unique_ptr<GpioPort> openPortWithPtt(bool pttActiveLow = false)
    {
        return openPort(false, false, PttOffset, pttActiveLow);
    }
    // Like openPort without PTT, but with the debounce the watch applies to input changes, in
    // microseconds.
    std::unique_ptr<GpioPort> openPortDebounced(bool inputActiveLow, unsigned debounceMicroseconds)
    {
        return std::make_unique<GpioPort>(GpioWiring{QStringLiteral("gpiochip0"), 17, 27, false, inputActiveLow,
                                                     std::nullopt, false, debounceMicroseconds},
                                          std::make_unique<FakeGpioCalls>(chip),
                                          [this](const QString& line) { say(line); });
    }

    // Standard error takes lines from any thread.
    void say(const QString& line)
    {
        // The watch's thread and a keying thread may both say a line at once, as in
        // TheWatchAndTheKeyingThreadSayTheirFailuresApart.
        const std::lock_guard<std::mutex> lock(saidMutex);
        said.append(line);
    }

    FakeGpioChip chip;
    std::mutex saidMutex;
    QStringList said;
};

class GpioLevelsTest : public GpioPortTest, public ::testing::WithParamInterface<GpioLevels> {};

TEST_P(GpioLevelsTest, RequestsBothLinesWithTheirLevelsAndTheKeyUp)
{
    const auto port = openPort(GetParam().keyActiveLow, GetParam().inputActiveLow);
    EXPECT_EQ(chip.openedChip, QByteArray("gpiochip0"));
    EXPECT_TRUE(chip.keyRequested);
    EXPECT_FALSE(chip.keyActive);
    EXPECT_EQ(chip.keyActiveLow, GetParam().keyActiveLow);
    EXPECT_TRUE(chip.inputRequested);
    EXPECT_EQ(chip.inputActiveLow, GetParam().inputActiveLow);
    EXPECT_FALSE(chip.pttRequested) << "no PTT line unless wired";
    EXPECT_TRUE(said.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ActiveLevels, GpioLevelsTest,
                         ::testing::Values(GpioLevels{false, false}, GpioLevels{true, false},
                                           GpioLevels{false, true}, GpioLevels{true, true}),
                         gpioLevelsName);

TEST_F(GpioPortTest, RequestsThePttLineInactiveAtItsLevel)
{
    for (const bool activeLow : {false, true}) {
        // Each round starts from a fresh chip; the previous round's port, a local of the loop
        // body, is already gone.
        chip = FakeGpioChip();
        const auto port = openPortWithPtt(activeLow);
        EXPECT_TRUE(chip.pttRequested);
        EXPECT_FALSE(chip.pttActive);
        EXPECT_EQ(chip.pttActiveLow, activeLow);
        EXPECT_TRUE(chip.keyRequested && chip.inputRequested);
    }
}

class GpioWritesTest : public GpioPortTest, public ::testing::WithParamInterface<bool> {
protected:
    bool hasPtt() const { return GetParam(); }
};

TEST_P(GpioWritesTest, KeysFromBitZeroAndSwitchesPttFromBitOneWhereWired)
{
    const auto port = hasPtt() ? openPortWithPtt() : openPort();
    // For each write in the table, only the line changes it lists may occur, and in that order.
    // Without PTT, the expected list is the same one less its PTT entries.
    for (const KeyAndPttWrite& write : keyAndPttWrites()) {
        chip.changes.clear();
        port->Out32(888, write.value);
        EXPECT_EQ(chip.changes, hasPtt() ? write.changes : withoutPtt(write.changes)) << "write " << write.value;
        EXPECT_EQ(chip.keyActive, bool(write.value & 1)) << "write " << write.value;
        if (hasPtt()) {
            EXPECT_EQ(chip.pttActive, bool(write.value & 2)) << "write " << write.value;
        }
    }
    port->Out32(956, 0x303); // any base; only the low byte counts
    EXPECT_TRUE(chip.keyActive);
}

TEST_P(GpioWritesTest, LeavesTheOutputLinesInactiveWhenItEnds)
{
    auto port = hasPtt() ? openPortWithPtt() : openPort();
    port->Out32(888, 3);
    // Key and PTT are active after writing 3; destroying the port must leave both inactive.
    port.reset();
    EXPECT_FALSE(chip.keyActive);
    if (hasPtt()) {
        EXPECT_FALSE(chip.pttActive);
    }
}

TEST_P(GpioWritesTest, KeysUpEverywhereWhateverAddressKeyedDownOrPutPttOn)
{
    const auto port = hasPtt() ? openPortWithPtt() : openPort();
    // Written at 632 rather than 888, 1 keys down, 2 puts PTT on where wired, and 3 does both.
    // keyUpEverywhere must clear each, and a second call must change nothing, since both lines are
    // already inactive.
    for (const std::int16_t value : {1, 2, 3}) {
        port->Out32(632, value);
        port->keyUpEverywhere();
        EXPECT_FALSE(chip.keyActive) << "after " << value;
        if (hasPtt()) {
            EXPECT_FALSE(chip.pttActive) << "after " << value;
        }
        chip.changes.clear();
        port->keyUpEverywhere();
        EXPECT_TRUE(chip.changes.isEmpty()) << "after " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(PttOrNot, GpioWritesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithPtt" : "WithoutPtt");
                         });

TEST_F(GpioPortTest, ReadsTheInputAsBitSix)
{
    const auto port = openPortWithPtt();
    // Writing 3 first shows that the active key and PTT don't reach the read; only the input sets
    // bit six, 64.
    port->Out32(888, 3);
    EXPECT_EQ(port->Inp32(889), 0);
    chip.inputActive = true;
    EXPECT_EQ(port->Inp32(889), 64);
}

// A case of the open failure table: the call that fails, its errno, the error number the port must
// raise and the single line it must say.
struct GpioOpenFailure {
    const char* name;
    const char* failingCall;
    int error;
    int expectedNumber;
    const char* expectedSaid;
};

void PrintTo(const GpioOpenFailure& failure, std::ostream* os)
{
    *os << failure.failingCall << " " << failure.error;
}

class GpioOpenFailureTest : public GpioPortTest, public ::testing::WithParamInterface<GpioOpenFailure> {};

TEST_P(GpioOpenFailureTest, SaysWhichStepFailedAndRaisesItsError)
{
    chip.failingCall = QString::fromLatin1(GetParam().failingCall);
    chip.error = GetParam().error;
    EXPECT_EQ(raisedErrorNumber([&] { openPortWithPtt(); }), GetParam().expectedNumber);
    // A failed open says exactly one line.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QString::fromUtf8(GetParam().expectedSaid));
}

// The errno maps to the raised number as ENOENT to FileNotFound, EACCES and EBUSY to
// PermissionDenied, and EINVAL to PathFileAccessError. Each message names the step and the line,
// then gives a hint after the dash.
INSTANTIATE_TEST_SUITE_P(
    Steps, GpioOpenFailureTest,
    ::testing::Values(GpioOpenFailure{"ChipMissing", "openChip", ENOENT, ErrorNumber::FileNotFound,
                                      "velkor: cannot open GPIO chip gpiochip0: No such file or directory — "
                                      "gpiodetect lists the chips there are"},
                      GpioOpenFailure{"ChipForbidden", "openChip", EACCES, ErrorNumber::PermissionDenied,
                                      "velkor: cannot open GPIO chip gpiochip0: Permission denied — add your user "
                                      "to the gpio group (sudo usermod -aG gpio $USER, then log in again), or run "
                                      "as root"},
                      GpioOpenFailure{"KeyLineBusy", "requestKeyLine", EBUSY, ErrorNumber::PermissionDenied,
                                      "velkor: cannot drive GPIO line 17 of gpiochip0: Device or resource busy — "
                                      "another program holds the line (gpioinfo names it)"},
                      GpioOpenFailure{"PttLineBusy", "requestPttLine", EBUSY, ErrorNumber::PermissionDenied,
                                      "velkor: cannot drive GPIO line 22 of gpiochip0: Device or resource busy — "
                                      "another program holds the line (gpioinfo names it)"},
                      GpioOpenFailure{"InputLineUnknown", "requestInputLine", EINVAL, ErrorNumber::PathFileAccessError,
                                      "velkor: cannot read GPIO line 27 of gpiochip0: Invalid argument — gpioinfo "
                                      "lists the lines the chip has"}),
    [](const ::testing::TestParamInfo<GpioOpenFailure>& info) { return std::string(info.param.name); });

TEST_F(GpioPortTest, AChipGoneInUseFailsEachCallWithItsError)
{
    const auto port = openPortWithPtt();
    // With no failingCall set, ENODEV now fails every call the fake receives.
    chip.error = ENODEV;
    // From 0, a write of 2 changes PTT before the key, as the table lists, so the PTT call is the
    // one that fails and its message is said.
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 2); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 1); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(raisedErrorNumber([&] { port->Inp32(889); }), ErrorNumber::DeviceUnavailable);
    // One line per failed operation: the write of 1 names the key line and the read names the
    // input line.
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot switch PTT on GPIO line 22 of gpiochip0: No such device"),
                                 QStringLiteral("velkor: cannot key GPIO line 17 of gpiochip0: No such device"),
                                 QStringLiteral("velkor: cannot read GPIO line 27 of gpiochip0: No such device")}));
}

constexpr std::int64_t Us = 1'000;
constexpr std::int64_t Ms = 1'000'000;
// Later than every stamp the watch tables use, so edgesUntil collects all of them.
constexpr std::int64_t LastDeadline = 1'000 * Ms;

TEST_F(GpioPortTest, AWatchHoldsTheInputForEventsAndGivesItBackWhenItEnds)
{
    for (const bool activeLow : {false, true}) {
        chip = FakeGpioChip();
        chip.inputActive = true;
        const auto port = openPortDebounced(activeLow, 0);
        NormalPriority priority;
        // chip.inputActive is true, so the start level is a mark.
        auto edges = port->watchInput(889, priority);
        EXPECT_TRUE(chip.inputWatched);
        EXPECT_EQ(chip.watchedActiveLow, activeLow);
        EXPECT_TRUE(edges->startLevel());
        EXPECT_EQ(port->Inp32(889), 64) << "the input reads as before while watched";
        // Dropping the watch must unwatch the line, at its requested level, as unwatchInputLine
        // checks.
        edges.reset();
        EXPECT_FALSE(chip.inputWatched);
        EXPECT_EQ(port->Inp32(889), 64);
    }
}

// A watch case: the input's level, the debounce, the pin changes fed in order, and the stamps and
// marks edgesUntil must give.
struct WatchCase {
    const char* name;
    bool inputActiveLow;
    unsigned debounceMicroseconds;
    std::vector<PinChange> pinChanges; // from a pin at its inactive level
    EdgeList expected;
};

void PrintTo(const WatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class GpioWatchTest : public GpioPortTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(GpioWatchTest, GivesTheKernelsStampsAndLevels)
{
    chip.pinChanges = GetParam().pinChanges;
    const auto port = openPortDebounced(GetParam().inputActiveLow, GetParam().debounceMicroseconds);
    NormalPriority priority;
    const auto edges = port->watchInput(889, priority);
    // The pin starts inactive and chip.inputActive is false, so the start level is space.
    EXPECT_FALSE(edges->startLevel());
    EXPECT_EQ(edgesUntil(*edges, LastDeadline), GetParam().expected);
    EXPECT_EQ(chip.pinChangesRead, chip.pinChanges.size());
}

// In ALowPinIsAMark, the pin is active low, so the low pin at 5 ms is a mark. In ALevelReadTwice,
// the repeat at 1 ms + 10 us keeps the level, so only the first stamp counts. In
// DebounceDropsABounce, the pin is high for 200 us of the 500, so neither change comes, and the
// held high at 40 ms does. In DebounceKeeps, the mark at 1 ms bounces off for 150 us and then
// holds, so it comes once at 1 ms; the same happens at 30 ms. A hold of exactly 500 us counts.
INSTANTIATE_TEST_SUITE_P(
    Events, GpioWatchTest,
    ::testing::Values(
        WatchCase{"StampsPassThrough", false, 0, {{1 * Ms, true}, {31 * Ms, false}, {41 * Ms, true}, {101 * Ms, false}},
                  {{1 * Ms, true}, {31 * Ms, false}, {41 * Ms, true}, {101 * Ms, false}}},
        WatchCase{"ALowPinIsAMarkWhenActiveLow", true, 0, {{5 * Ms, false}, {65 * Ms, true}},
                  {{5 * Ms, true}, {65 * Ms, false}}},
        WatchCase{"ALevelReadTwiceIsOneChange", false, 0,
                  {{1 * Ms, true}, {1 * Ms + 10 * Us, true}, {9 * Ms, false}, {9 * Ms + 10 * Us, false}},
                  {{1 * Ms, true}, {9 * Ms, false}}},
        WatchCase{"DebounceDropsABounce", false, 500, {{1 * Ms, true}, {1 * Ms + 200 * Us, false}, {40 * Ms, true}},
                  {{40 * Ms, true}}},
        WatchCase{"DebounceKeepsAHeldChangeAtItsFirstStamp", true, 500,
                  {{1 * Ms, false},
                   {1 * Ms + 100 * Us, true},
                   {1 * Ms + 250 * Us, false},
                   {30 * Ms, true},
                   {30 * Ms + 200 * Us, false},
                   {30 * Ms + 300 * Us, true}},
                  {{1 * Ms, true}, {30 * Ms, false}}},
        WatchCase{"AChangeHeldForExactlyTheDebounceCounts", false, 500, {{1 * Ms, true}, {1 * Ms + 500 * Us, false}},
                  {{1 * Ms, true}, {1 * Ms + 500 * Us, false}}}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST_F(GpioPortTest, WaitsForAChangeUntilTheDeadlineAndNoLonger)
{
    chip.pinChanges = {{50 * Ms, true}};
    const auto port = openPortDebounced(false, 0);
    NormalPriority priority;
    const auto edges = port->watchInput(889, priority);
    // The change at 50 ms lies past the 20 ms deadline, so nothing comes and the clock stops at
    // the deadline.
    EXPECT_EQ(edges->nextEdge(20 * Ms), std::nullopt);
    EXPECT_EQ(chip.now, 20 * Ms);
    const std::optional<InputEdge> edge = edges->nextEdge(70 * Ms);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->nanoseconds, 50 * Ms);
    EXPECT_EQ(chip.now, 50 * Ms) << "woke for the change";
}

TEST_F(GpioPortTest, ADebouncedChangeComesOnceItHasHeld)
{
    chip.pinChanges = {{10 * Ms, true}};
    const auto port = openPortDebounced(false, 500);
    NormalPriority priority;
    const auto edges = port->watchInput(889, priority);
    // By 10.2 ms, the change at 10 ms has held only 200 us of its 500.
    EXPECT_EQ(edges->nextEdge(10 * Ms + 200 * Us), std::nullopt) << "not held long enough by the deadline";
    const std::optional<InputEdge> edge = edges->nextEdge(20 * Ms);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->nanoseconds, 10 * Ms);
    // The clock stands at the stamp plus the debounce. With no later change queued, the fake's
    // wait moved it to that deadline, and the edge keeps its 10 ms stamp.
    EXPECT_EQ(chip.now, 10 * Ms + 500 * Us) << "woke when it had held";
}

TEST_F(GpioPortTest, ChangesReadLateAreDebouncedByTheirStamps)
{
    chip.pinChanges = {{1 * Ms, true}, {1 * Ms + 200 * Us, false}, {5 * Ms, true}, {9 * Ms, false}};
    const auto port = openPortDebounced(false, 500);
    NormalPriority priority;
    const auto edges = port->watchInput(889, priority);
    chip.now = 100 * Ms; // every change is waiting to be read
    // By their stamps, the pulse at 1 ms lasts 200 us and is dropped. The changes at 5 and 9 ms
    // each hold 4 ms or more and come, though all were read at 100 ms.
    EXPECT_EQ(edgesUntil(*edges, 100 * Ms), (EdgeList{{5 * Ms, true}, {9 * Ms, false}}));
}

// The watch fails on the reader's thread while the keying thread's write fails: each says why
// through a report of its own, so neither writes what the other reads.
TEST_F(GpioPortTest, TheWatchAndTheKeyingThreadSayTheirFailuresApart)
{
    const auto port = openPortDebounced(false, 0);
    NormalPriority priority;
    const auto edges = port->watchInput(889, priority);
    chip.error = ENODEV; // every call fails from now on
    // The write fails on this thread while nextEdge fails on the test's own.
    std::thread keying([&] { EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 1); }), ErrorNumber::DeviceUnavailable); });
    EXPECT_EQ(raisedErrorNumber([&] { edges->nextEdge(LastDeadline); }), ErrorNumber::DeviceUnavailable);
    keying.join();
    // The two threads' order is not fixed, so the lines are sorted before the compare.
    said.sort();
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot key GPIO line 17 of gpiochip0: No such device"),
                                 QStringLiteral("velkor: cannot read GPIO line 27 of gpiochip0: No such device")}));
}

// A case of the watch failure table, with the same fields as GpioOpenFailure.
struct WatchFailure {
    const char* name;
    const char* failingCall;
    int error;
    int expectedNumber;
    const char* expectedSaid;
};

void PrintTo(const WatchFailure& failure, std::ostream* os)
{
    *os << failure.failingCall << " " << failure.error;
}

class GpioWatchFailureTest : public GpioPortTest, public ::testing::WithParamInterface<WatchFailure> {};

TEST_P(GpioWatchFailureTest, RaisesTheErrorSaysWhyAndGivesTheLineBack)
{
    // The queued change makes the wait ready, so the Event case reaches readInputChange.
    chip.pinChanges = {{1 * Ms, true}};
    const auto port = openPortDebounced(false, 0);
    chip.failingCall = QString::fromLatin1(GetParam().failingCall);
    chip.error = GetParam().error;
    NormalPriority priority;
    // Any watch made here is a temporary, destroyed at the end of this full expression. The check
    // below then shows the line given back, whichever step raised.
    EXPECT_EQ(raisedErrorNumber([&] { port->watchInput(889, priority)->nextEdge(LastDeadline); }),
              GetParam().expectedNumber);
    EXPECT_FALSE(chip.inputWatched);
    EXPECT_EQ(said, QStringList{QString::fromUtf8(GetParam().expectedSaid)});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GpioWatchFailureTest,
    ::testing::Values(WatchFailure{"LineTaken", "watchInputLine", EBUSY, ErrorNumber::PermissionDenied,
                                   "velkor: cannot watch GPIO line 27 of gpiochip0: Device or resource busy — "
                                   "another program holds the line (gpioinfo names it)"},
                      WatchFailure{"StartLevel", "readInputLine", ENODEV, ErrorNumber::DeviceUnavailable,
                                   "velkor: cannot read GPIO line 27 of gpiochip0: No such device"},
                      WatchFailure{"Wait", "waitInputChange", ENODEV, ErrorNumber::DeviceUnavailable,
                                   "velkor: cannot read GPIO line 27 of gpiochip0: No such device"},
                      WatchFailure{"Event", "readInputChange", EIO, ErrorNumber::DeviceIoError,
                                   "velkor: cannot read GPIO line 27 of gpiochip0: Input/output error"}),
    [](const ::testing::TestParamInfo<WatchFailure>& info) { return std::string(info.param.name); });

} // namespace
