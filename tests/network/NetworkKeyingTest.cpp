/*
 * Tests the network keying path end to end through NetworkRig. Datagrams reach the listener, are
 * parsed into requests, and have their text queued and keyed on the rig's port. A reply goes back
 * once the text is keyed, or "break" when it is cut. keyed() renders the marks as dots and dashes,
 * with "_" for each return to idle. Further cases check speed requests against the slider, text
 * held while another mode runs, Stop and the logger's abort, flood bounds, and requests that are
 * not honoured. Those are logged through said and never open the error window.
 */
#include "NetworkRig.h"

#include "core/Velkor1.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(NetworkKeying, KeysTextAtTheSpeedAskedAndRepliesOnceItIsKeyed)
{
    NetworkRig n;
    n.send(escaped("230")); // 240 / 30 WPM: slider 8
    n.send(escaped("hcat"));
    n.send("ae");
    ASSERT_TRUE(n.waitUntilIdle());

    EXPECT_EQ(n.rig.controls.HScroll1->value(), 8);
    // The element length follows the slider as slider steps times Rate.
    EXPECT_EQ(n.rig.state.ElementLength[0], 8 * n.rig.state.Rate);
    EXPECT_EQ(n.keyed(), ".- . _") << "then Stop's key-up";
    EXPECT_EQ(n.replies(), QList<QByteArray>{"hcat\r\n"});
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), "ae") << "shown as typed text is";
    EXPECT_EQ(n.rig.controls.Label2[0]->text(), n.rig.clock.timeText) << "the word-rate labels started";
    EXPECT_EQ(n.rig.state.Mode, Modes::Idle);
    EXPECT_EQ(n.rig.controls.TextKey->backColour(), n.rig.state.ColourReady);
    // The port reads back 0, so no key line is left set after the session.
    EXPECT_EQ(n.rig.port.Inp32(888), 0);
}

TEST(NetworkKeying, TheSessionWaitsOutItsWordSpaceOnTheTimersTicksWithoutSleepingOnTheWindowsThread)
{
    NetworkRig n;
    n.send("e");
    // An empty queue means the text has been keyed. From here on, only the session's closing
    // word-space wait remains.
    ASSERT_TRUE(NetworkRig::spinUntil([&] { return n.keying.queue().empty(); }));
    // The inline keying has keyed the text on this thread; what follows is the session's wait
    // alone.
    const long long sleepsOnceKeyed = n.rig.clock.sleeps;
    // The word-space wait is measured from the end of the last character's silence.
    const std::int64_t keyedBy = n.keyer.silenceEnds();
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.rig.clock.sleeps, sleepsOnceKeyed) << "no sleep or doze while the session waits";
    // A word space after the last silence (4 units at the slider's 5 ms steps), on the first
    // 1 ms tick.
    const std::int64_t wordSpace = 4 * std::int64_t(n.rig.controls.HScroll1->value()) * 5'000'000;
    EXPECT_GE(n.rig.clock.nanoseconds - keyedBy, wordSpace);
    // The session must end on the first 1 ms timer tick past the word space, so within 1 ms of it.
    EXPECT_LT(n.rig.clock.nanoseconds - keyedBy, wordSpace + 1'000'000);
}

TEST(NetworkKeying, AReplyServesOnlyTheNextTextAndACaretAsksForTheTextBack)
{
    NetworkRig n;
    n.send(escaped("h"));
    n.send("e");
    n.send("t");
    // The caret asks for "n" back, and "ignored" after it is neither keyed nor echoed.
    n.send("n^ignored");
    ASSERT_TRUE(n.waitUntilIdle());
    std::string letters = n.keyed();
    letters.erase(std::remove(letters.begin(), letters.end(), '_'), letters.end()); // each return to idle
    EXPECT_EQ(letters, ". - -. ");
    // The empty reply request serves only "e", giving "h\r\n". "t" gets nothing, and "n" is echoed
    // because of its caret.
    EXPECT_EQ(n.replies(), (QList<QByteArray>{"h\r\n", "n\r\n"}));
}

TEST(NetworkKeying, ACharacterWithoutACodeIsKeyedAsAWordSpace)
{
    NetworkRig n;
    // The length is given as 5 because the data holds bytes that are not letters. '#', 0x01 and
    // 0xff have no code, and each is keyed as a word space. The display shows 0x01 as a blank and
    // keeps the other two as received.
    n.send(QByteArray("e#\x01\xff" "e", 5));
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.keyed(), ". ___. _");
    EXPECT_EQ(n.rig.controls.Text1->toPlainText(), QString::fromLatin1("e# \xff" "e"));
}

TEST(NetworkKeying, TextWaitsWhileAnotherModeRunsAndStopDropsIt)
{
    NetworkRig n;
    // Setting Paris mode directly makes text wait in the queue instead of being keyed.
    n.rig.state.Mode = Modes::Paris;
    n.send("e");
    n.send("t");
    QTest::qWait(100);
    EXPECT_TRUE(n.rig.port.writes().empty()) << "nothing keyed over the running mode";
    EXPECT_EQ(n.keying.queue().waiting(), 2);

    // The mode ends by itself: what waits is keyed.
    n.rig.guard.leaveMode();
    ASSERT_TRUE(n.waitUntilIdle());
    EXPECT_EQ(n.keyed(), ". - _");

    n.rig.state.Mode = Modes::Paris;
    const int downBefore = n.keyDowns();
    n.send("eeee");
    // Stop empties the queue at once, before the event loop runs again.
    n.rig.controls.StopIt->click();
    EXPECT_TRUE(n.keying.queue().empty());
    QTest::qWait(100);
    EXPECT_EQ(n.keyDowns(), downBefore) << "nothing keyed after Stop";
    EXPECT_TRUE(n.said.last().contains("Stop dropped 4 characters")) << n.said.join('\n').toStdString();
}

// Stop and the logger's abort, arriving while a long text is being keyed: the rest is not keyed.
class EndedMidway : public ::testing::TestWithParam<bool> {};

TEST_P(EndedMidway, KeysNoMoreAndReturnsToIdleWithTheKeyUp)
{
    // true ends the session with the Stop button, false with the logger's abort datagram.
    const bool byStop = GetParam();
    NetworkRig n;
    n.send(escaped("260"));
    n.send(escaped("hdone")); // the logger waits for this reply
    // The hook runs on each port write and acts only on the third, mid-text. Stop is clicked from
    // a zero-delay timer, so the click comes from the event loop rather than inside the write.
    n.port.onWrite = [&](int writes) {
        if (writes != 3)
            return;
        if (byStop)
            QTimer::singleShot(0, n.rig.controls.StopIt, [&] { n.rig.controls.StopIt->click(); });
        else
            n.logger.writeDatagram(escaped("4"), QHostAddress::LocalHost, n.listener.port());
    };
    n.send(QByteArray(1000, 'e'));
    ASSERT_TRUE(n.waitUntilIdle());
    // Far fewer writes than a thousand keyed characters would need, so keying stopped soon after
    // the cut.
    EXPECT_LT(n.port.writes, 200) << "the thousand characters were cut short";
    EXPECT_EQ(n.rig.port.Inp32(888), 0);
    // Stop's button returns to its dimmed colour once the session is over.
    EXPECT_EQ(n.rig.controls.StopIt->backColour(), n.rig.state.ColourDimmed);
    EXPECT_EQ(n.replies(), QList<QByteArray>{"break\r\n"}) << "the logger hears its text was cut";
}

INSTANTIATE_TEST_SUITE_P(StopOrAbort, EndedMidway, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stop" : "Abort"; });

TEST(NetworkKeying, WordModeIgnoresAbortAndResetEndsIt)
{
    NetworkRig n;
    n.rig.state.Mode = Modes::Paris;
    // In word mode an abort leaves the held text in place. A reset ends word mode, so the abort
    // that follows clears the queue.
    n.send(escaped("6"));
    n.send("e");
    n.send(escaped("4"));
    EXPECT_EQ(n.keying.queue().waiting(), 1);
    n.send(escaped("0"));
    n.send(escaped("4"));
    EXPECT_TRUE(n.keying.queue().empty());
}

TEST(NetworkKeying, AFloodIsReadABoundedNumberPerTurnAndWhatOverflowsTheQueueIsRefusedOnce)
{
    NetworkRig n;
    n.rig.state.Mode = Modes::Paris; // nothing is keyed, so the queue fills
    const int sent = 150; // within the socket's receive buffer
    for (int i = 0; i < sent; ++i)
        n.logger.writeDatagram(QByteArray(20, 'e'), QHostAddress::LocalHost, n.listener.port());
    // One pass of the event loop, with every datagram already waiting on the loopback socket.
    for (int pass = 0; pass < 1000 && n.received == 0; ++pass)
        QCoreApplication::processEvents();
    // The first turn that reads anything reads at most DatagramsPerTurn, though all 150 datagrams
    // are already waiting.
    EXPECT_LE(n.received, NetworkListener::DatagramsPerTurn) << "one turn reads a bounded number";
    ASSERT_TRUE(QTest::qWaitFor([&] { return n.received == sent; }, 5000));
    // Integer division keeps whole 20-character messages only, because a message that does not fit
    // whole is refused.
    EXPECT_EQ(n.keying.queue().waiting(), NetworkQueue::TextBound / 20 * 20);
    // However many messages overflow, the refusal is said once.
    EXPECT_EQ(n.said.size(), 1) << n.said.join('\n').toStdString();
}

TEST(NetworkKeying, TheLargestDatagramIsReadWholeAndRefusedAsLongerThanTheQueue)
{
    NetworkRig n;
    const QByteArray largest(65507, 'e'); // the most UDP carries over IPv4
    n.send(largest);
    ASSERT_TRUE(n.waitUntilIdle());
    // A datagram longer than the queue is refused whole: nothing is keyed, and a single line names
    // its length.
    EXPECT_TRUE(n.rig.port.writes().empty());
    ASSERT_EQ(n.said.size(), 1);
    EXPECT_TRUE(n.said.first().contains("65507 characters refused")) << n.said.first().toStdString();
}

struct SpeedCase {
    const char* name;
    const char* request;
    int slider;
};

class NetworkSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(NetworkSpeed, SetsTheSliderToTheNearestUnitWithinItsRange)
{
    NetworkRig n;
    // Received directly with an empty reply target, without going through the socket.
    n.keying.receive(escaped(GetParam().request), {});
    EXPECT_EQ(n.rig.controls.HScroll1->value(), GetParam().slider);
    EXPECT_EQ(n.rig.state.ElementLength[0], GetParam().slider * n.rig.state.Rate);
}

// The slider is 240 / WPM rounded to the nearest step and held within its range. 4 WPM gives 60,
// held at 40; 7 gives 34.3, so 34; 25 gives 9.6, so 10. Refused requests leave the slider at 12.
INSTANTIATE_TEST_SUITE_P(Wpm, NetworkSpeed,
                         ::testing::Values(SpeedCase{"Slowest", "24", 40}, SpeedCase{"Seven", "27", 34},
                                           SpeedCase{"Twenty", "220", 12}, SpeedCase{"TwentyFour", "224", 10},
                                           SpeedCase{"TwentyFive", "225", 10}, SpeedCase{"Fastest", "260", 4},
                                           SpeedCase{"TooFastIgnored", "261", 12},
                                           SpeedCase{"MalformedIgnored", "2fast", 12}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST(NetworkKeying, ResetGivesTheUserTheirSpeedAndTheStartingTone)
{
    NetworkRig n;
    n.keying.receive(escaped("230"), {});
    n.keying.receive(escaped("240"), {});
    n.keying.receive(escaped("3600"), {});
    n.keying.receive(escaped("30"), {});
    n.keying.receive(escaped("0"), {});
    EXPECT_EQ(n.rig.controls.HScroll1->value(), 12);
    // Tone 600 gives 600 and tone 0 gives 0. The reset gives nullopt, the starting tone, and puts
    // the slider back at 12.
    EXPECT_EQ(n.pitches, (std::vector<std::optional<int>>{600, 0, std::nullopt}));
}

TEST(NetworkKeying, RequestsNotHonouredAreLoggedAndNeverShowTheErrorWindow)
{
    NetworkRig n;
    n.sidetoneOn = false;
    // Each of these seven requests is logged once. The weighting request after them is honoured
    // and adds no line.
    for (const char* request : {"5", "c3", "8ttyS0", "fa", "3700", "2 25x", "z"})
        n.keying.receive(escaped(request), {});
    n.keying.receive(escaped("7-20"), {});
    EXPECT_EQ(n.said.size(), 7) << n.said.join('\n').toStdString();
    EXPECT_TRUE(n.said.first().contains("closes only from its window"));
    EXPECT_FALSE(n.errorWindow.isVisible());
    EXPECT_EQ(n.rig.state.Mode, Modes::Idle);
    // Nothing honoured or refused here beeps.
    EXPECT_EQ(n.rig.desktop.beeps, 0);
}

} // namespace
