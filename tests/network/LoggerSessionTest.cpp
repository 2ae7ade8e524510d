#include "NetworkRig.h"

#include "core/Velkor1.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Ms = 1'000'000;

// What a logger sends, and the port's record of it: each write as value@ms from the first.
struct TimelineCase {
    const char* name;
    std::vector<QByteArray> datagrams;
    const char* timeline;
    const char* shown;
};

class LoggerTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(LoggerTimeline, KeysTheRequestsInOrderAtTheirTimes)
{
    NetworkRig n;
    for (const QByteArray& datagram : GetParam().datagrams)
        n.send(datagram);
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.timeline(), GetParam().timeline);
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LoggerTimeline,
    ::testing::Values(
        // e at 20 WPM (60 ms), e at 24 (50 ms), e at 20 again, 2 units more silence, e; the marks
        // are neither keyed nor shown. The session ends a word space (4 units) after the last
        // character's silence, with the Stop handler's key-up.
        TimelineCase{"SpeedMarksAndAHalfSpace", {escaped("220"), "e++e--e~e"},
                     "1@0 0@60 0@120 1@300 0@350 0@400 1@550 0@610 0@670 0@850 1@970 0@1030 0@1090 0@1510", "eeee"},
        // 10 WPM with weighting 50: dits of 192 ms, dahs of 576, element gaps of 28.4, letter
        // silences still 4 units (480 ms) from the last key-up. The session ends on the timer's
        // first 1 ms tick a word space after the last silence (2428.36).
        TimelineCase{"Weighting",
                     {escaped("210"), escaped("750"), "ae"},
                     "1@0 0@192 1@220.364 0@796.364 0@824.727 1@1276.36 0@1468.36 0@1496.73 0@2428.73", "ae"},
        // PTT (value 2) leads the first mark by the delay and drops once the text's silence is over.
        TimelineCase{"PttDelay", {escaped("d20"), "e"}, "2@0 3@20 2@80 2@140 0@320 0@560", "e"}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

TEST(LoggerSession, ALoggersSpeedKeysItsOwnUnitUntilTheUserMovesTheSlider)
{
    NetworkRig n;
    n.send(escaped("226"));
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.controls.HScroll1->value(), 9) << "the nearest step shows the speed";
    EXPECT_EQ(n.keyed(46'153'846), ". _") << "1200 ms / 26, not the slider's 45 ms";
    const std::size_t at28 = n.rig.port.writes().size();
    n.send("+e");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.controls.HScroll1->value(), 9);
    EXPECT_EQ(n.rig.port.writes()[at28 + 1].nanoseconds - n.rig.port.writes()[at28].nanoseconds, 42'857'142)
        << "28 WPM keys its own unit, though the slider's nearest step is 26's";

    n.rig.controls.HScroll1->setValue(6); // the user's own choice
    const std::size_t before = n.rig.port.writes().size();
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    const auto& writes = n.rig.port.writes();
    EXPECT_EQ(writes[before + 1].nanoseconds - writes[before].nanoseconds, 30 * Ms);
}

TEST(LoggerSession, AnAbortPutsTheKeyUpAsItIsReadAndAnswersAPendingReply)
{
    NetworkRig n;
    n.send(escaped("24")); // a dah of 900 ms
    n.send(escaped("hdone"));
    n.port.onWrite = [&](int writes) {
        if (writes == 1)
            n.logger.writeDatagram(escaped("4"), QHostAddress::LocalHost, n.listener.port());
    };
    n.send("tttt");
    ASSERT_TRUE(n.waitUntilIdle());

    const std::int64_t abortRead = n.receivedAt.back();
    const auto& writes = n.rig.port.writes();
    std::size_t after = 0;
    while (after < writes.size() && writes[after].nanoseconds < abortRead)
        ++after;
    ASSERT_LT(after, writes.size());
    EXPECT_EQ(writes[after].nanoseconds, abortRead) << "the key goes up in the turn the abort is read";
    for (std::size_t index = after; index < writes.size(); ++index)
        EXPECT_EQ(writes[index].value, 0) << "nothing keyed after the abort";
    EXPECT_EQ(n.replies(), QList<QByteArray>{"break\r\n"});
}

TEST(LoggerSession, AnAbortWithNothingPendingAnswersNothing)
{
    NetworkRig n;
    n.send(escaped("4"));
    n.send("e^");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.replies(), QList<QByteArray>{"e\r\n"}) << "only the echo of the text keyed after it";
}

TEST(LoggerSession, TextArrivingWithinAWordSpaceGoesOnInTheSameSession)
{
    NetworkRig n;
    n.send(escaped("24")); // a word space of 1.2 s
    // One character a datagram, as a logger's keyboard mode sends them: the next comes while
    // the first one's silence runs.
    n.port.onWrite = [&](int writes) {
        if (writes == 3)
            n.logger.writeDatagram("t", QHostAddress::LocalHost, n.listener.port());
    };
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), "et");
    EXPECT_EQ(n.keyed(300 * Ms), ". - _") << "one session: one key-up by Stop at its end";

    n.port.onWrite = {};
    n.send("n");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), "n") << "after the session ended a new one starts";
}

TEST(LoggerSession, PttHeldByTheLoggerHoldsTheSessionUntilItIsLetGo)
{
    NetworkRig n;
    n.send(escaped("a1"));
    ASSERT_TRUE(n.spinUntil([&] { return !n.rig.port.writes().empty(); }));
    EXPECT_EQ(n.rig.state.Mode, Modes::KeyboardText);
    n.send("e");
    ASSERT_TRUE(n.spinUntil([&] { return n.rig.port.writes().size() >= 4; }));
    QTest::qWait(20);
    EXPECT_EQ(n.rig.state.Mode, Modes::KeyboardText) << "PTT on keeps the transmitter the logger's";
    n.send(escaped("a0"));
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.timeline(), "2@0 3@0 2@60 2@120 0@300 0@540");
}

TEST(LoggerSession, PttAskedForJustBeforeATextIsUpBeforeItsFirstMark)
{
    NetworkRig n;
    // Both arrive before the session's first tick.
    n.keying.receive(escaped("a1"), {});
    n.keying.receive("e", {});
    ASSERT_TRUE(n.spinUntil([&] { return n.rig.port.writes().size() >= 4; }));
    n.send(escaped("a0"));
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.timeline(), "2@0 3@0 2@60 2@120 0@300 0@540");
}

TEST(LoggerSession, WithoutATimingTextIsRefusedNamingWhy)
{
    NetworkRig n;
    n.rig.state.ElementLength[0] = 0;
    n.send("e^");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_TRUE(n.rig.port.writes().empty());
    ASSERT_EQ(n.said.size(), 1);
    EXPECT_TRUE(n.said.first().contains("Velkor cannot key: the timing is not set.")) << n.said.first().toStdString();
    EXPECT_TRUE(n.said.first().contains("Set Timing"));
    EXPECT_EQ(n.replies(), QList<QByteArray>{"break\r\n"}) << "the logger hears that it was not keyed";
}

TEST(LoggerSession, AFloodOfRequestsIsHeldWithinItsBoundsAndSaidOnce)
{
    NetworkRig n;
    n.rig.state.Mode = Modes::Paris; // nothing is keyed, so everything stays held
    for (int pair = 0; pair < 2048; ++pair) {
        n.keying.receive(escaped("h") + QByteArray(65000, 'r'), {});
        n.keying.receive("e", {});
        n.keying.receive(escaped("z"), {});
    }
    EXPECT_LE(n.keying.queue().heldBytes(), NetworkQueue::ByteBound);
    EXPECT_EQ(n.said.size(), 3) << n.said.join('\n').toStdString();
}

TEST(LoggerSession, AReplyRequestThatCannotBeHeldIsAnsweredAtOnce)
{
    NetworkRig n;
    const ReplyTarget logger{QHostAddress::LocalHost, n.logger.localPort()};
    n.keying.receive(escaped("h") + QByteArray(NetworkQueue::ByteBound, 'r'), logger);
    EXPECT_EQ(n.replies(), QList<QByteArray>{"break\r\n"}) << "no reply will come for the next text";
}

} // namespace
