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

TEST(LoggerSession, SpeedMarksChangeTheSpeedFromWhereTheyStandAndATildeAddsAHalfSpace)
{
    NetworkRig n;
    n.send(escaped("220")); // a unit of 60 ms
    n.send("e++e--e~e");
    ASSERT_TRUE(n.waitUntilIdle());
    // e at 20 WPM, e at 24 (50 ms), e at 20 again, 2 units more silence, e; the session ends a
    // word space (4 units) after the last character's silence.
    EXPECT_EQ(n.timeline(), "1@0 0@60 0@120 1@300 0@350 0@400 1@550 0@610 0@670 0@850 1@970 0@1030 0@1090 0@1510");
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), "eeee") << "the marks are not shown as text";
    EXPECT_EQ(n.rig.controls.HScroll1->value(), 12);
}

TEST(LoggerSession, ALoggersSpeedKeysItsOwnUnitUntilTheUserMovesTheSlider)
{
    NetworkRig n;
    n.send(escaped("226"));
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.controls.HScroll1->value(), 9) << "the nearest step shows the speed";
    EXPECT_EQ(n.keyed(46'153'846), ". _") << "1200 ms / 26, not the slider's 45 ms";

    n.rig.controls.HScroll1->setValue(6); // the user's own choice
    const std::size_t before = n.rig.port.writes().size();
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    const auto& writes = n.rig.port.writes();
    EXPECT_EQ(writes[before + 1].nanoseconds - writes[before].nanoseconds, 30 * Ms);
}

TEST(LoggerSession, WeightingLengthensTheMarksAndKeepsTheLetterSilence)
{
    NetworkRig n;
    n.send(escaped("210"));
    n.send(escaped("750"));
    n.send("ae");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.timeline(), "1@0 0@192 1@220.364 0@796.364 0@824.727 1@1276.36 0@1468.36 0@1496.73 0@2428.36");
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

TEST(LoggerSession, PttLeadsTheFirstMarkByItsDelayAndDropsOnceTheTextIsKeyed)
{
    NetworkRig n;
    n.send(escaped("d20"));
    n.send("e");
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.timeline(), "2@0 3@20 2@80 2@140 0@320 0@560");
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

} // namespace
