/*
 * Drives RealtimeTimingPriority against FakeRealtimeCalls, which grants or refuses as each test
 * sets its fields and records every request in order, so each test checks both what
 * raiseCallingThread returns and the exact sequence of requests. The order expected throughout is
 * a direct FIFO request first, then the real-time time limit and the kit request, but only when
 * FIFO is refused and the kit offers a nonzero priority and time. Refusals reach said through the
 * callback, and the tests expect one message per RealtimeTimingPriority however many threads are
 * refused.
 */
#include "FakeRealtimeCalls.h"

#include "platform/realtime/RealtimeTimingPriority.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

using Calls = std::vector<std::string>;

// Kit limits as the cases read them: the first field is the highest priority the kit gives, and
// the rtkit request takes the lower of it and the wanted 20. The second field is the microseconds
// passed on in the rttime call.
constexpr RealtimeKitLimits UsualRealtimeKit{20, 200000};

class RealtimePriorityTest : public ::testing::Test {
protected:
    // Raising on a fresh thread makes the fake hand out the next made-up kernel id, and it starts
    // with no real-time record. Joining before returning makes the write to raised visible here.
    bool raiseOnNewThread()
    {
        bool raised = false;
        std::thread([&] { raised = priority.raiseCallingThread(); }).join();
        return raised;
    }

    FakeRealtimeCalls calls;
    QStringList said;
    // Declared after calls and said, so both exist when priority is built from them; every line it
    // reports is appended to said.
    RealtimeTimingPriority priority{calls, [this](const QString& line) { said << line; }};
};

struct DirectCase {
    const char* name;
    std::int64_t rtprioLimit;
    Calls expected;
};

class DirectFifo : public RealtimePriorityTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectFifo, TakesTheWantedPriorityOrTheLowerLimitAndAsksNoOneElse)
{
    calls.rtprioLimit = GetParam().rtprioLimit;
    calls.fifoAllowed = true;
    calls.realtimeKit = UsualRealtimeKit;

    EXPECT_TRUE(priority.raiseCallingThread());
    EXPECT_EQ(calls.calls, GetParam().expected);
    EXPECT_TRUE(said.isEmpty());
}

// A limit of zero is read as no limit for a privileged process, so the wanted 20 is asked for.
// Otherwise the request is the lower of 20 and the limit: 5 gives fifo 5, and the largest int64
// gives 20.
INSTANTIATE_TEST_SUITE_P(
    Limits, DirectFifo,
    ::testing::Values(DirectCase{"NoLimitButPrivileged", 0, {"fifo 20"}},
                      DirectCase{"LimitAboveWanted", 95, {"fifo 20"}},
                      DirectCase{"LimitBelowWanted", 5, {"fifo 5"}},
                      DirectCase{"LimitOfOne", 1, {"fifo 1"}},
                      DirectCase{"Unlimited", std::numeric_limits<std::int64_t>::max(), {"fifo 20"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RealtimeKitCase {
    const char* name;
    RealtimeKitLimits limits;
    Calls expected;
};

class ThroughRealtimeKit : public RealtimePriorityTest, public ::testing::WithParamInterface<RealtimeKitCase> {};

TEST_P(ThroughRealtimeKit, LimitsRealtimeTimeFirstThenAsksForTheThreadAtAPriorityItGives)
{
    calls.realtimeKit = GetParam().limits;

    EXPECT_TRUE(priority.raiseCallingThread());
    EXPECT_EQ(calls.calls, GetParam().expected);
    EXPECT_TRUE(said.isEmpty());
}

// FIFO stays refused (the fake's default), so the kit path runs. The rttime value copies the kit's
// time, and its maximum caps the priority: 10 gives rtkit 4100 10, while 99 leaves 20.
INSTANTIATE_TEST_SUITE_P(
    Limits, ThroughRealtimeKit,
    ::testing::Values(RealtimeKitCase{"MaximumBelowWanted", {10, 200000}, {"fifo 20", "rttime 200000", "rtkit 4100 10"}},
                      RealtimeKitCase{"MaximumAboveWanted", {99, 50000}, {"fifo 20", "rttime 50000", "rtkit 4100 20"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealtimePriorityTest, RealtimeKitIsToldEachThreadsOwnKernelId)
{
    calls.realtimeKit = UsualRealtimeKit;

    EXPECT_TRUE(priority.raiseCallingThread());
    EXPECT_TRUE(raiseOnNewThread());
    // The test's own thread asked first and got 4100, so the second thread is named by its own id,
    // 4101.
    EXPECT_EQ(calls.calls.back(), "rtkit 4101 20");
}

struct RefusalCase {
    const char* name;
    std::optional<RealtimeKitLimits> realtimeKit;
    bool rttimeSettable;
    bool realtimeKitGrants;
    Calls expected;
};

class Refusal : public RealtimePriorityTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, LeavesTheThreadAtNormalPriorityAndSaysHowToAllowIt)
{
    calls.realtimeKit = GetParam().realtimeKit;
    calls.rttimeSettable = GetParam().rttimeSettable;
    calls.realtimeKitGrants = GetParam().realtimeKitGrants;

    EXPECT_FALSE(priority.raiseCallingThread());
    EXPECT_EQ(calls.calls, GetParam().expected);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("velkor: timing runs at normal priority"));
    EXPECT_TRUE(said[0].contains("rtprio"));
    EXPECT_TRUE(said[0].contains("rtkit"));
}

// Each case stops at the first step that fails. With no kit, or a kit giving zero priority or zero
// time, only FIFO is tried. When rttime cannot be set, the kit is never asked.
INSTANTIATE_TEST_SUITE_P(
    Causes, Refusal,
    ::testing::Values(RefusalCase{"NoRealtimeKit", std::nullopt, true, true, {"fifo 20"}},
                      RefusalCase{"RealtimeKitRefuses", UsualRealtimeKit, true, false,
                                  {"fifo 20", "rttime 200000", "rtkit 4100 20"}},
                      RefusalCase{"RealtimeTimeNotLimited", UsualRealtimeKit, false, true, {"fifo 20", "rttime 200000"}},
                      RefusalCase{"RealtimeKitGivesNoPriority", RealtimeKitLimits{0, 200000}, true, true, {"fifo 20"}},
                      RefusalCase{"RealtimeKitGivesNoTime", RealtimeKitLimits{20, 0}, true, true, {"fifo 20"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealtimePriorityTest, RefusalIsSaidOnceWhateverThreadsAreRefused)
{
    bool raised[2] = {true, true};
    std::thread first([&] { raised[0] = priority.raiseCallingThread(); });
    std::thread second([&] { raised[1] = priority.raiseCallingThread(); });
    first.join();
    second.join();
    EXPECT_FALSE(raised[0]);
    EXPECT_FALSE(raised[1]);
    // A third refusal, on the test's own thread, still adds no message.
    EXPECT_FALSE(priority.raiseCallingThread());

    EXPECT_EQ(said.size(), 1);
}

TEST_F(RealtimePriorityTest, AGrantedThreadStaysGrantedWhenAskedAgain)
{
    calls.fifoAllowed = true;
    ASSERT_TRUE(priority.raiseCallingThread());
    calls.fifoAllowed = false;

    // The fake now holds this thread as real-time, so no second FIFO request is expected even
    // though FIFO would now be refused.
    EXPECT_TRUE(priority.raiseCallingThread());
    EXPECT_EQ(calls.calls, Calls{"fifo 20"});
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(RealtimePriorityTest, AThreadGrantedAfterAnotherWasRefusedSaysNothingMore)
{
    // Defaults leave FIFO refused and no kit, so this first thread is refused and one message is
    // said.
    EXPECT_FALSE(raiseOnNewThread());
    calls.realtimeKit = UsualRealtimeKit;

    EXPECT_TRUE(raiseOnNewThread());
    EXPECT_EQ(said.size(), 1);
}

} // namespace
