/*
 * Tests VirtualPort, which stands in for port I/O by recording each Out32 with its address, low
 * byte and clock reading, keeping the last byte per data address, and optionally appending each
 * write as a line to a log file. Inp32 on the address after a data register returns 64 or 0 from
 * an input source: SpaceInput is always 0, LoopbackInput follows D0 of the data register below,
 * and ScriptedInput plays its runs from the first status read. watchInput gives InputEdges whose
 * nextEdge sleeps through the injected sleep until a change or a deadline. Clock and sleep are
 * injected so that every time is known in advance.
 */
#include "KeyAndPttWrites.h"

#include "platform/runtime/RunTimeError.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

// A clock that moves 1000 ns per reading, so log lines are known in advance.
NanosecondClock steppingClock()
{
    // The first reading is 1000, so in a fresh port the nth write, with one reading each, is
    // stamped n times 1000.
    return [now = std::int64_t{0}]() mutable { return now += 1000; };
}

std::vector<std::int16_t> readStatus(VirtualPort& port, int reads)
{
    std::vector<std::int16_t> values;
    for (int i = 0; i < reads; ++i)
        values.push_back(port.Inp32(889));
    return values;
}

// EXPECT rather than ASSERT because googletest's ASSERT macros can only be used in functions
// returning void; on a failed open the content comes back empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The value is cut to its low byte: 0x1FF and -1 both record 0xFF. The third write's stamp of 3000
// shows one clock reading per write.
TEST(VirtualPort, RecordsEachWriteWithItsLowByteAndTime)
{
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    port.Out32(888, 1);
    port.Out32(632, 0x1FF);
    port.Out32(888, -1);
    ASSERT_EQ(port.writes().size(), 3u);
    EXPECT_EQ(port.writes()[0].nanoseconds, 1000);
    EXPECT_EQ(port.writes()[0].address, 888);
    EXPECT_EQ(port.writes()[0].value, 1);
    EXPECT_EQ(port.writes()[1].address, 632);
    EXPECT_EQ(port.writes()[1].value, 0xFF);
    EXPECT_EQ(port.writes()[2].value, 0xFF);
    EXPECT_EQ(port.writes()[2].nanoseconds, 3000);
}

// Five writes past RecordLimit drop the oldest five, so the first kept is the sixth write, stamped
// 6000.
TEST(VirtualPort, KeepsOnlyTheLatestWrites)
{
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    const int extra = 5;
    for (std::size_t i = 0; i < VirtualPort::RecordLimit + extra; ++i)
        port.Out32(888, static_cast<std::int16_t>(i & 1));
    ASSERT_EQ(port.writes().size(), VirtualPort::RecordLimit);
    EXPECT_EQ(port.writes().front().nanoseconds, (extra + 1) * 1000);
    EXPECT_EQ(port.writes().back().nanoseconds, std::int64_t(VirtualPort::RecordLimit + extra) * 1000);
}

// keepLatestWrites trims at once to the newest kept and caps later writes; the clock still moves
// on each write, so the sixth write is stamped 6000. With a limit of 0 nothing is recorded, but
// the data register still takes the value.
TEST(VirtualPort, KeepsAsManyOfTheLatestWritesAsAsked)
{
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    for (int i = 0; i < 5; ++i)
        port.Out32(888, static_cast<std::int16_t>(i & 1));
    port.keepLatestWrites(2);
    ASSERT_EQ(port.writes().size(), 2U);
    port.Out32(888, 1);
    ASSERT_EQ(port.writes().size(), 2U);
    EXPECT_EQ(port.writes().back().nanoseconds, 6000);

    port.keepLatestWrites(0);
    port.Out32(888, 0);
    EXPECT_TRUE(port.writes().empty());
    EXPECT_EQ(port.Inp32(888), 0) << "the line is written all the same";
}

// Each address keeps its own byte, cut to the low byte: 0x1A5 reads back as 0xA5.
TEST(VirtualPort, ReadsBackTheLastByteWrittenToADataRegister)
{
    VirtualPort port(std::make_unique<LoopbackInput>());
    port.Out32(888, 1);
    port.Out32(632, 0x1A5);
    port.Out32(888, 0);
    EXPECT_EQ(port.Inp32(888), 0);
    EXPECT_EQ(port.Inp32(632), 0xA5);
}

// Only D0 counts: 2 reads 0 and 0xFF and 3 read 64. The status at 633 follows 632, which was never
// written.
TEST(VirtualPort, LoopbackShowsD0OfTheDataRegisterBelowOnBit6Only)
{
    VirtualPort port(std::make_unique<LoopbackInput>());
    EXPECT_EQ(port.Inp32(889), 0); // nothing written yet: key up
    const struct {
        std::int16_t data;
        std::int16_t status;
    } cases[] = {{1, 64}, {0, 0}, {0xFF, 64}, {2, 0}, {3, 64}};
    for (const auto& c : cases) {
        port.Out32(888, c.data);
        EXPECT_EQ(port.Inp32(889), c.status) << "data " << c.data;
    }
    // Another port's status follows its own data register.
    EXPECT_EQ(port.Inp32(633), 0);
}

TEST(VirtualPort, SpaceInputNeverMarks)
{
    VirtualPort port(std::make_unique<SpaceInput>());
    port.Out32(888, 1);
    EXPECT_EQ(readStatus(port, 3), (std::vector<std::int16_t>{0, 0, 0}));
}

// Time the test sets; each sleep is noted and takes the clock to its deadline.
struct TestTime {
    std::int64_t now = 1'000'000;
    std::vector<std::int64_t> sleeps;

    NanosecondClock clock()
    {
        return [this] { return now; };
    }
    NanosecondSleep sleep()
    {
        return [this](std::int64_t deadline) {
            sleeps.push_back(deadline);
            now = std::max(now, deadline);
        };
    }
};

constexpr std::int64_t Sample = ScriptedInput::SampleNanoseconds;

// These join into mark 2 samples, space 1, mark 1, then space for good.
std::unique_ptr<ScriptedInput> script()
{
    // Runs of no length and of the level held join their neighbours.
    return std::make_unique<ScriptedInput>(std::vector<InputRun>{{true, 2}, {false, 0}, {false, 1}, {true, 1}});
}

// The script starts at the first status read: samples 0 and 1 mark, 2 spaces, 3 marks, and from 4
// on all is space.
TEST(VirtualPort, ScriptGivesEachRunForItsSamplesFromTheFirstReadThenSpace)
{
    TestTime time;
    VirtualPort port(script(), time.clock(), time.sleep());
    std::vector<std::int16_t> levels;
    for (int sample = 0; sample < 6; ++sample, time.now += Sample)
        levels.push_back(port.Inp32(889));
    EXPECT_EQ(levels, (std::vector<std::int16_t>{64, 64, 0, 64, 0, 0}));
}

// Writing or reading the data register does not start the script, so ten samples later the first
// status read still sees its opening mark.
TEST(VirtualPort, ScriptIsNotStartedByDataRegisterReads)
{
    TestTime time;
    VirtualPort port(std::make_unique<ScriptedInput>(std::vector<InputRun>{{true, 1}}), time.clock(), time.sleep());
    port.Out32(888, 0);
    time.now += 10 * Sample;
    port.Inp32(888);
    EXPECT_EQ(port.Inp32(889), 64);
}

// nextEdge gives the next change at or before the deadline, sleeping until that change or until
// the deadline if none comes; without a change it returns nothing. The mark lasts two samples, so
// the first call, with a deadline of one sample, returns nothing after sleeping to the deadline.
TEST(VirtualPort, AWatchedScriptGivesEachChangeAtItsTimeSleepingUntilIt)
{
    TestTime time;
    VirtualPort port(script(), time.clock(), time.sleep());
    NormalPriority priority;
    const std::int64_t start = time.now;
    const std::unique_ptr<InputEdges> watch = port.watchInput(889, priority);
    EXPECT_TRUE(watch->startLevel()) << "the script starts with its mark";

    struct Step {
        std::int64_t deadline; // after the start
        std::optional<InputEdge> change; // its time after the start
    };
    const Step steps[] = {
        {Sample, std::nullopt}, // the mark holds past the deadline: slept until it
        {100 * Sample, InputEdge{2 * Sample, false}},
        {100 * Sample, InputEdge{3 * Sample, true}},
        {100 * Sample, InputEdge{4 * Sample, false}},
        {100 * Sample, std::nullopt}, // space from then on
    };
    for (const Step& step : steps) {
        const std::optional<InputEdge> change = watch->nextEdge(start + step.deadline);
        ASSERT_EQ(change.has_value(), step.change.has_value()) << step.deadline;
        // Where the last sleep must have ended: at the change when one is given, otherwise at the
        // deadline.
        const std::int64_t wokeAt = step.change ? start + step.change->nanoseconds : start + step.deadline;
        if (change) {
            EXPECT_EQ(change->nanoseconds, wokeAt);
            EXPECT_EQ(change->mark, step.change->mark);
        }
        EXPECT_EQ(time.sleeps.back(), wokeAt);
    }
}

// The start level comes from D0 as written before the watch. Of the writes, 3 keeps D0 set and
// gives no change, 2 clears it at 20, 0 leaves it clear, 1 sets it at 40, and 0x100 has a low byte
// of 0 and clears it at 50.
TEST(VirtualPort, AWatchedLoopbackGivesEachWriteThatChangedTheKeyLine)
{
    TestTime time;
    VirtualPort port(std::make_unique<LoopbackInput>(), time.clock(), time.sleep());
    NormalPriority priority;
    port.Out32(888, 1);
    const std::unique_ptr<InputEdges> watch = port.watchInput(889, priority);
    EXPECT_TRUE(watch->startLevel());
    const struct {
        std::int16_t value;
        std::int64_t at;
    } writes[] = {{3, 10}, {2, 20}, {0, 30}, {1, 40}, {0x100, 50}};
    for (const auto& write : writes) {
        time.now = write.at;
        port.Out32(888, write.value);
        port.Out32(632, 1); // another port's key line is not this input
    }

    std::vector<std::pair<std::int64_t, bool>> changes;
    // The deadline has passed: what was written is there without a wait.
    while (const std::optional<InputEdge> change = watch->nextEdge(0))
        changes.emplace_back(change->nanoseconds, change->mark);
    EXPECT_EQ(changes, (std::vector<std::pair<std::int64_t, bool>>{{20, false}, {40, true}, {50, false}}));
}

// A write before logTo is not logged, and the file is appended to, not truncated. Each line is the
// stamp, the address and the low byte, so 0x100 logs as 0.
TEST(VirtualPort, LogsEachWriteAsALineAppendedToTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("port.log"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\n");
    }
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    port.Out32(888, 5);
    port.logTo(path);
    port.Out32(888, 1);
    EXPECT_EQ(contentOf(path), "earlier run\n2000 888 1\n"); // visible before the port closes
    port.Out32(632, 0x100);
    EXPECT_EQ(contentOf(path), "earlier run\n2000 888 1\n3000 632 0\n");
}

// Every value is recorded, read back and logged unchanged; the stamp is the count of writes so far
// times 1000, one clock reading per write.
TEST(VirtualPort, WritesAndLogsPttOnD1AsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("port.log"));
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    port.logTo(path);
    QByteArray expectedLog;
    for (const KeyAndPttWrite& write : keyAndPttWrites()) {
        port.Out32(888, write.value);
        EXPECT_EQ(port.writes().back().value, write.value);
        EXPECT_EQ(port.Inp32(888), write.value);
        expectedLog += QByteArray::number(qint64(port.writes().size()) * 1000) + " 888 "
            + QByteArray::number(write.value) + '\n';
    }
    EXPECT_EQ(contentOf(path), expectedLog);
}

// keyUpEverywhere clears bits 0 and 1 at each address whose last byte has either set, in ascending
// address order, and keeps the other bits: 632's 0x83 becomes 0x80, 888's 1 and 1000's 2 become 0.
// 956 was last written 0x80, so it is left alone, and a second call writes nothing.
TEST(VirtualPort, KeysUpAndPutsPttOffEveryAddressLeftOnKeepingItsOtherBits)
{
    VirtualPort port(std::make_unique<SpaceInput>(), steppingClock());
    port.Out32(956, 1);
    port.Out32(888, 1);
    port.Out32(632, 0x83);
    port.Out32(1000, 2);
    port.Out32(956, 0x80);
    const std::size_t before = port.writes().size();

    port.keyUpEverywhere();

    ASSERT_EQ(port.writes().size(), before + 3) << "956 is already up and off";
    EXPECT_EQ(port.writes()[before].address, 632);
    EXPECT_EQ(port.writes()[before].value, 0x80);
    EXPECT_EQ(port.writes()[before + 1].address, 888);
    EXPECT_EQ(port.writes()[before + 1].value, 0);
    EXPECT_EQ(port.writes()[before + 2].address, 1000);
    EXPECT_EQ(port.writes()[before + 2].value, 0);
    port.keyUpEverywhere();
    EXPECT_EQ(port.writes().size(), before + 3);
}

// The name labels the case, the path is taken under a fresh folder, and number is the ErrorNumber
// expected.
struct LogFailure {
    const char* name;
    const char* relativePath;
    int number;
};

// Lets googletest print a case by its name.
void PrintTo(const LogFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class VirtualPortLogFailure : public ::testing::TestWithParam<LogFailure> {};

// The file named plain is created so that plain/port.log uses a file as a folder; "." names the
// folder itself. A failed logTo throws a RunTimeError carrying the expected number, sets
// lastFailure with the path, and leaves the port writing and recording without a log.
TEST_P(VirtualPortLogFailure, RaisesTheErrorOfTheFailedOpenWithTheReason)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const QString path = dir.filePath(QString::fromLatin1(GetParam().relativePath));
    VirtualPort port(std::make_unique<SpaceInput>());
    try {
        port.logTo(path);
        FAIL() << "the log cannot be opened";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
    }
    EXPECT_TRUE(port.lastFailure().startsWith(QStringLiteral("cannot open the port log %1: ").arg(path)))
        << port.lastFailure().toStdString();
    port.Out32(888, 1); // writes go on without a log
    EXPECT_EQ(port.writes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VirtualPortLogFailure,
    ::testing::Values(LogFailure{"MissingFolder", "missing/port.log", ErrorNumber::FileNotFound},
                      LogFailure{"FileAsFolder", "plain/port.log", ErrorNumber::PathNotFound},
                      LogFailure{"Folder", ".", ErrorNumber::PathFileAccessError}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
