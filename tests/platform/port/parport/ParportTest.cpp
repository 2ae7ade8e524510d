#include "EdgeList.h"
#include "FakeNackLine.h"
#include "FakeParportTree.h"
#include "KeyAndPttWrites.h"
#include "RaisedError.h"

#include "platform/port/parport/ParportDeviceCalls.h"
#include "platform/port/parport/ParportInputEdges.h"
#include "platform/port/parport/ParportLookup.h"
#include "platform/port/parport/ParportPort.h"
#include "platform/port/common/PortTime.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct BaseCase {
    int base;
    int expectedIndex;
};

class ParportLookupTest : public ::testing::TestWithParam<BaseCase> {
protected:
    // The three usual bases on three ports, listed as the kernel writes them.
    void SetUp() override
    {
        tree.listPort(0, "888\t1912\n");
        tree.listPort(1, "632\t1656\n");
        tree.listPort(2, "956\t-1\n");
    }
    FakeParportTree tree;
};

TEST_P(ParportLookupTest, FindsTheNodeOfThePortAtTheBase)
{
    EXPECT_EQ(parportDeviceForBase(tree.root(), GetParam().base), tree.nodePath(GetParam().expectedIndex));
}

INSTANTIATE_TEST_SUITE_P(UsualBases, ParportLookupTest,
                         ::testing::Values(BaseCase{888, 0}, BaseCase{632, 1}, BaseCase{956, 2}),
                         [](const ::testing::TestParamInfo<BaseCase>& info) {
                             return "Base" + std::to_string(info.param.base);
                         });

TEST(ParportLookup, FindsNothingWhereNoPortHasTheBase)
{
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    EXPECT_EQ(parportDeviceForBase(tree.root(), 632), std::nullopt);
    EXPECT_EQ(parportDeviceForBase(tree.root(), 1912), std::nullopt); // the second number is not a base
}

TEST(ParportLookup, FindsNothingWhenTheKernelListsNoPorts)
{
    FakeParportTree tree;
    EXPECT_EQ(parportDeviceForBase(tree.root(), 888), std::nullopt);
}

TEST(ParportLookup, ReadsAHexBase)
{
    FakeParportTree tree;
    tree.listPort(3, "0x3bc 0x7bc\n");
    EXPECT_EQ(parportDeviceForBase(tree.root(), 956), tree.nodePath(3));
}

TEST(ParportLookup, SkipsEntriesThatAreNotPortsAndUnreadableBases)
{
    FakeParportTree tree;
    tree.listPort(0, "garbage\n");
    tree.listPort(1, "");
    ASSERT_TRUE(QDir(tree.root()).mkpath(QStringLiteral("proc/sys/dev/parport/default")));
    tree.writeFile(QStringLiteral("proc/sys/dev/parport/default/base-addr"), "888\n");
    tree.listPort(2, "888\t1912\n");
    EXPECT_EQ(parportDeviceForBase(tree.root(), 888), tree.nodePath(2));
}

TEST(ParportPort, RaisesDeviceUnavailableWhereNoPortIsAtTheAddress)
{
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    ParportPort port(tree.root());
    try {
        port.Out32(632, 1);
        FAIL() << "no port at 632";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
    }
    EXPECT_TRUE(port.lastFailure().contains(QStringLiteral("632 (278h)"))) << port.lastFailure().toStdString();
}

TEST(ParportPort, ReadsStatusFromThePortBelowTheAddress)
{
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    ParportPort port(tree.root());
    // 888 is a data register; its status is at 889, so reading 888 looks for a port at 887.
    EXPECT_THROW(port.Inp32(888), RunTimeError);
    EXPECT_TRUE(port.lastFailure().contains(QStringLiteral("887"))) << port.lastFailure().toStdString();
    // The node is missing, so reading 889 reaches the port at 888 and fails to open it.
    EXPECT_THROW(port.Inp32(889), RunTimeError);
    EXPECT_TRUE(port.lastFailure().contains(tree.nodePath(0))) << port.lastFailure().toStdString();
}

TEST(ParportPort, ExplainsAMissingNodeAsAMissingModule)
{
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    ParportPort port(tree.root());
    try {
        port.Out32(888, 0);
        FAIL() << "the node is missing";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
    }
    EXPECT_EQ(port.lastFailure(), QStringLiteral("cannot open %1: No such file or directory — load the "
                                                 "ppdev module (sudo modprobe ppdev)")
                                      .arg(tree.nodePath(0)));
}

TEST(ParportPort, FailsCleanlyWhenTheNodeIsNotAParallelPort)
{
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    tree.listPort(1, "632\t1656\n");
    tree.addNode(0);
    tree.addNode(1);
    ParportPort port(tree.root());
    EXPECT_THROW(port.Out32(888, 1), RunTimeError);
    EXPECT_TRUE(port.lastFailure().startsWith(QStringLiteral("cannot claim %1: ").arg(tree.nodePath(0))))
        << port.lastFailure().toStdString();
    // A new port choice moves the next write to the port at its base.
    EXPECT_THROW(port.Out32(632, 1), RunTimeError);
    EXPECT_TRUE(port.lastFailure().contains(tree.nodePath(1))) << port.lastFailure().toStdString();
}

TEST(ParportPort, AdvisesTheLpGroupWhenTheNodeIsForbidden)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    FakeParportTree tree;
    tree.listPort(0, "888\t1912\n");
    QFile::setPermissions(tree.addNode(0), QFileDevice::Permissions());
    ParportPort port(tree.root());
    try {
        port.Out32(888, 0);
        FAIL() << "the node is forbidden";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
    }
    EXPECT_TRUE(port.lastFailure().endsWith(QStringLiteral(
        "Permission denied — add your user to the lp group (sudo usermod -aG lp $USER, then log in again)")))
        << port.lastFailure().toStdString();
}

// A ppdev node as the tests see it: the bytes written to its data register, what a crash
// signal would go by, and whether it is still claimed and open.
struct FakeParportNode {
    QString path;
    std::vector<int> written;
    int crashByte = -1; // the last byte handed to the crash handler; -1 for none
    bool claimed = false;
    bool open = true;
};

// The status register reads 0 unless the calls are given a line to read nAck from; the watch's
// thread reaches only the line.
class FakeParportCalls : public ParportDeviceCalls {
public:
    explicit FakeParportCalls(std::map<int, FakeParportNode>& nodes, FakeNackLine* line = nullptr)
        : nodes_(nodes), line_(line)
    {
    }

    int open(const QByteArray& path, int& fd) override
    {
        fd = 10 + static_cast<int>(nodes_.size());
        nodes_[fd].path = QString::fromLocal8Bit(path);
        return 0;
    }
    int claim(int fd) override
    {
        nodes_.at(fd).claimed = true;
        return 0;
    }
    int writeData(int fd, unsigned char byte) override
    {
        EXPECT_TRUE(nodes_.at(fd).claimed);
        nodes_.at(fd).written.push_back(byte);
        return 0;
    }
    int readStatus(int, unsigned char& status) override
    {
        status = 0;
        return line_ ? line_->readStatus(status) : 0;
    }
    int waitForInterrupt(int, std::int64_t deadline, bool& interrupted) override
    {
        EXPECT_TRUE(line_);
        return line_ ? line_->waitForInterrupt(deadline, interrupted) : 0;
    }
    int clearInterrupts(int) override
    {
        if (line_)
            line_->clearInterrupts();
        return 0;
    }
    void writeDataOnCrash(int fd, unsigned char lastWritten) override { nodes_.at(fd).crashByte = lastWritten; }
    void forgetDataOnCrash(int fd) override { nodes_.at(fd).crashByte = -1; }
    void release(int fd) override { nodes_.at(fd).claimed = false; }
    void close(int fd) override { nodes_.at(fd).open = false; }

private:
    std::map<int, FakeParportNode>& nodes_;
    FakeNackLine* line_;
};

// The three usual bases on three ports, each node opened through the fake calls.
class ParportWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.listPort(0, "888\t1912\n");
        tree.listPort(1, "632\t1656\n");
        tree.listPort(2, "956\t-1\n");
    }

    // The node of the port at the base, once written.
    const FakeParportNode& node(int index) const
    {
        for (const auto& [fd, node] : nodes)
            if (node.path == tree.nodePath(index))
                return node;
        ADD_FAILURE() << "parport" << index << " never opened";
        static const FakeParportNode none;
        return none;
    }

    FakeParportTree tree;
    std::map<int, FakeParportNode> nodes;
    std::unique_ptr<ParportPort> port =
        std::make_unique<ParportPort>(tree.root(), std::make_unique<FakeParportCalls>(nodes));
};

TEST_F(ParportWrites, WritesEveryByteAsItIsWithPttOnD1)
{
    std::vector<int> values;
    for (const KeyAndPttWrite& write : keyAndPttWrites()) {
        port->Out32(888, write.value);
        values.push_back(write.value);
        EXPECT_EQ(node(0).crashByte, write.value) << "the crash handler clears D0 and D1 of the byte last written";
    }
    EXPECT_EQ(node(0).written, values);
}

TEST_F(ParportWrites, KeysUpAndPutsPttOffEveryPortLeftOnKeepingItsOtherBits)
{
    port->Out32(888, 0x83);
    port->Out32(632, 2);
    port->Out32(956, 0x80);

    port->keyUpEverywhere();

    EXPECT_EQ(node(0).written, (std::vector<int>{0x83, 0x80}));
    EXPECT_EQ(node(1).written, (std::vector<int>{2, 0}));
    EXPECT_EQ(node(2).written, (std::vector<int>{0x80})) << "already up and off";
    port->keyUpEverywhere();
    EXPECT_EQ(node(0).written.size(), 2u);
}

TEST_F(ParportWrites, ReleasesEveryPortAndForgetsItOnCrashWhenItEnds)
{
    port->Out32(888, 3);
    port->Out32(632, 0);
    port.reset();
    for (const int index : {0, 1}) {
        EXPECT_FALSE(node(index).claimed) << index;
        EXPECT_FALSE(node(index).open) << index;
        EXPECT_EQ(node(index).crashByte, -1) << index;
    }
}

constexpr std::int64_t Us = 1'000;
constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t ScriptEnd = 60 * Ms;
constexpr std::int64_t Woken = FakeNackLine::WakeLatency;

// Counts the threads it raises.
class CountingPriority : public TimingPriority {
public:
    bool raiseCallingThread() override
    {
        raised.push_back(std::this_thread::get_id());
        return true;
    }
    std::vector<std::thread::id> raised;
};

// A priority granted only once the test lets it, as RealtimeKit's answer may take a second.
class HeldPriority : public TimingPriority {
public:
    bool raiseCallingThread() override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A bound only so that a watch that waits for the grant fails the test instead of hanging it.
        constexpr std::chrono::seconds HangGuard{20};
        grantedInTime_ = granted_.wait_for(lock, HangGuard, [this] { return let_; });
        return true;
    }
    void let()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            let_ = true;
        }
        granted_.notify_all();
    }
    bool grantedInTime()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return grantedInTime_;
    }

private:
    std::mutex mutex_;
    std::condition_variable granted_;
    bool let_ = false;
    bool grantedInTime_ = true;
};

// A deadline no test should reach: the changes are there by then, or the thread has failed.
std::int64_t farDeadline()
{
    constexpr std::int64_t TenSeconds = 10'000 * Ms;
    return steadyNanoseconds() + TenSeconds;
}

// The port at 888 with its nAck line played from a script, its IRQ as the kernel lists it.
class ParportWatch : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (line)
            line->release();
        edges.reset();
    }

    void watch(const char* irq, bool startHigh, std::vector<FakeNackLine::Change> changes,
               bool interruptsAsItRises = true)
    {
        line = std::make_unique<FakeNackLine>(startHigh, std::move(changes), ScriptEnd, interruptsAsItRises);
        watchLine(irq);
    }
    void watchLine(const char* irq) { watchLine(irq, priority); }
    void watchLine(const char* irq, TimingPriority& threadPriority)
    {
        tree.listPort(0, "888\t1912\n");
        if (irq)
            tree.listIrq(0, irq);
        FakeNackLine* played = line.get();
        port = std::make_unique<ParportPort>(
            tree.root(), std::make_unique<FakeParportCalls>(nodes, played), [played] { return played->now(); },
            [played](std::int64_t deadline) { played->sleepUntil(deadline); });
        edges = port->watchInput(889, threadPriority);
    }
    // Every change stamped by the end of the script.
    EdgeList playedEdges()
    {
        line->waitUntilHeld();
        return edgesUntil(*edges, 0);
    }

    FakeParportTree tree;
    std::map<int, FakeParportNode> nodes;
    CountingPriority priority;
    std::unique_ptr<FakeNackLine> line;
    std::unique_ptr<ParportPort> port;
    std::unique_ptr<InputEdges> edges;
};

struct NackCase {
    const char* name;
    const char* irq; // nullptr for no irq file
    bool interruptsAsItRises;
    bool startHigh;
    std::vector<FakeNackLine::Change> changes;
    EdgeList expected;
    bool waitsForInterrupts;
};

void PrintTo(const NackCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParportNackTest : public ParportWatch, public ::testing::WithParamInterface<NackCase> {};

TEST_P(ParportNackTest, StampsEachChangeOfBitSix)
{
    watch(GetParam().irq, GetParam().startHigh, GetParam().changes, GetParam().interruptsAsItRises);
    EXPECT_EQ(edges->startLevel(), GetParam().startHigh);
    EXPECT_EQ(playedEdges(), GetParam().expected);
    EXPECT_EQ(line->interruptWaits() > 0, GetParam().waitsForInterrupts);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParportNackTest,
    ::testing::Values(
        NackCase{"NoIrqReadsEveryHalfMillisecond", "-1\n", true, false,
                 {{1200 * Us, true}, {31 * Ms, false}, {41700 * Us, true}},
                 {{1500 * Us, true}, {31 * Ms, false}, {42 * Ms, true}}, false},
        NackCase{"NoIrqListedReadsToo", nullptr, true, true, {{10100 * Us, false}}, {{10500 * Us, false}}, false},
        NackCase{"IrqStampsTheRiseWhenWokenAndReadsUntilTheFall", "7\n", true, false,
                 {{1200 * Us, true}, {31100 * Us, false}, {41700 * Us, true}},
                 {{1200 * Us + Woken, true}, {31200 * Us + Woken, false}, {41700 * Us + Woken, true}}, true},
        NackCase{"IrqStartingHighReadsUntilTheFallFirst", "7\n", true, true, {{10100 * Us, false}, {20 * Ms, true}},
                 {{10500 * Us, false}, {20 * Ms + Woken, true}}, true},
        NackCase{"IrqAsTheLineFallsIsLearnedFromTheFirstRise", "5\n", false, false,
                 {{1200 * Us, true}, {11100 * Us, false}, {21300 * Us, true}, {31400 * Us, false}},
                 // The first rise is found when the wait for the interrupt gives up.
                 {{ParportInputEdges::InterruptWaitNanoseconds, true},
                  {11100 * Us + Woken, false},
                  {21600 * Us + Woken, true},
                  {31400 * Us + Woken, false}},
                 true},
        NackCase{"IrqPulseOverBeforeItIsReadIsNoChange", "7\n", true, false, {{1 * Ms, true}, {1 * Ms + 10 * Us, false}},
                 {}, true}),
    [](const ::testing::TestParamInfo<NackCase>& info) { return std::string(info.param.name); });

TEST_F(ParportWatch, StampsOnAThreadOfItsOwnRaisedOnceAndLeavesWritesAndReadsAsTheyWere)
{
    watch("7\n", false, {{2 * Ms, true}});
    port->Out32(888, 3);
    EXPECT_EQ(nodes.begin()->second.written, std::vector<int>{3});
    EXPECT_EQ(playedEdges(), (EdgeList{{2 * Ms + Woken, true}}));
    EXPECT_EQ(port->Inp32(889) & 0x40, 0x40);
    // The thread raised itself before it stamped.
    ASSERT_EQ(priority.raised.size(), 1u);
    EXPECT_NE(priority.raised[0], std::this_thread::get_id());
}

TEST_F(ParportWatch, AFailedReadOnTheThreadIsRaisedAfterTheChangesBeforeIt)
{
    line = std::make_unique<FakeNackLine>(false, std::vector<FakeNackLine::Change>{{1 * Ms, true}}, ScriptEnd);
    line->failReadsFrom(3 * Ms, EIO);
    watchLine("-1\n");
    const std::optional<InputEdge> edge = edges->nextEdge(farDeadline());
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->nanoseconds, 1 * Ms);
    EXPECT_EQ(raisedErrorNumber([&] { edges->nextEdge(farDeadline()); }), ErrorNumber::DeviceIoError);
    // The reader's thread leaves the port's failure to the port's own calls.
    EXPECT_EQ(port->lastFailure(), QString());
}

// The port is held for the threads while a watch is built (LockedPort): the keying thread's next
// write must not wait for the watch's thread to be granted its priority.
TEST_F(ParportWatch, IsBuiltWithoutWaitingForItsThreadsPriority)
{
    HeldPriority held;
    line = std::make_unique<FakeNackLine>(false, std::vector<FakeNackLine::Change>{{2 * Ms, true}}, ScriptEnd);
    watchLine("7\n", held);
    port->Out32(888, 1);
    held.let();
    EXPECT_EQ(playedEdges(), (EdgeList{{2 * Ms + Woken, true}})) << "stamped once raised";
    EXPECT_TRUE(held.grantedInTime());
}

// The keying thread's failed write keeps the port's reason while the watch's read fails on the
// reader's thread: the watch never writes it.
TEST_F(ParportWatch, AFailedReadOnTheThreadLeavesTheKeyingThreadsFailureAlone)
{
    line = std::make_unique<FakeNackLine>(false, std::vector<FakeNackLine::Change>{}, ScriptEnd);
    line->failReadsFrom(1 * Ms, EIO);
    watchLine("-1\n");
    std::thread keying([&] { EXPECT_EQ(raisedErrorNumber([&] { port->Out32(632, 1); }), ErrorNumber::DeviceUnavailable); });
    EXPECT_EQ(raisedErrorNumber([&] { edges->nextEdge(farDeadline()); }), ErrorNumber::DeviceIoError);
    keying.join();
    EXPECT_TRUE(port->lastFailure().contains(QStringLiteral("632 (278h)"))) << port->lastFailure().toStdString();
}

TEST_F(ParportWatch, AWatchThatCannotReadTheLineIsRefused)
{
    tree.listPort(0, "888\t1912\n");
    FakeNackLine failing(false, {}, ScriptEnd);
    failing.failReadsFrom(0, ENODEV);
    ParportPort port(tree.root(), std::make_unique<FakeParportCalls>(nodes, &failing));
    EXPECT_EQ(raisedErrorNumber([&] { port.watchInput(889, priority); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(port.lastFailure(), QStringLiteral("cannot read from %1: No such device").arg(tree.nodePath(0)));
    EXPECT_TRUE(priority.raised.empty());
}

} // namespace
