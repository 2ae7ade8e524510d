#include "KeyedMorse.h"
#include "TestSystem.h"
#include "network/ListenAddress.h"
#include "widgets/DisplayBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// The whole program listening for loggers on an ephemeral port of 127.0.0.1, with a logger's
// socket beside it. The test system's code table holds E only.
class LoggerKeying : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString whyNot;
        ASSERT_TRUE(t.system.listenForLoggers(ListenAddress{QHostAddress::LocalHost, 0}, whyNot))
            << whyNot.toStdString();
        ASSERT_TRUE(logger.bind(QHostAddress::LocalHost, 0));
        writesBefore = t.port.writes().size();
    }

    void send(const QByteArray& datagram)
    {
        logger.writeDatagram(datagram, QHostAddress::LocalHost, t.system.loggerPort());
    }

    // Waits for the session to end: a word space after the text, on the fake clock, which moves
    // a millisecond at each turn of the event loop as the real one would while the timer ticks.
    bool waitUntilIdle()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (t.state().Mode != Modes::Idle) {
            if (elapsed.hasExpired(10000))
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            t.clock.nanoseconds += 1'000'000;
        }
        return true;
    }

    int keyDownsSince(std::size_t from) const
    {
        int downs = 0;
        const auto& writes = t.port.writes();
        for (std::size_t index = from; index < writes.size(); ++index)
            downs += (writes[index].value & 1) != 0;
        return downs;
    }

    TestSystem t;
    QUdpSocket logger;
    std::size_t writesBefore = 0;
};

TEST_F(LoggerKeying, KeysTheTextAtTheSpeedAskedAndRepliesOnceItIsKeyed)
{
    send(QByteArray("\x1b" "225")); // 240 / 25 WPM: slider 10
    send(QByteArray("\x1b" "hdone"));
    send("ee");

    ASSERT_TRUE(QTest::qWaitFor([&] { return logger.hasPendingDatagrams(); }, 10000)) << "the reply comes";
    QByteArray reply(static_cast<int>(logger.pendingDatagramSize()), '\0');
    logger.readDatagram(reply.data(), reply.size());
    EXPECT_EQ(reply, QByteArray("hdone\r\n"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(t.controls().HScroll1->value(), 10) << "the slider shows the nearest step";
    EXPECT_EQ(keyedMorse(t.port.writes(), 1'200'000'000 / 25, writesBefore), ". . _") << "a unit of 1200 ms / 25";
}

TEST_F(LoggerKeying, StopEndsTheTransmissionAndDropsWhatWaits)
{
    send(QByteArray(500, 'e'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyDownsSince(writesBefore) >= 3; }, 10000));

    t.controls().StopIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.state().Mode == Modes::Idle; }, 5000));
    const std::size_t afterStop = t.port.writes().size();
    QTest::qWait(200);

    EXPECT_EQ(keyDownsSince(afterStop), 0) << "nothing keyed after Stop";
    EXPECT_LT(keyDownsSince(writesBefore), 100);
    EXPECT_EQ(t.port.writes().back().value & 1, 0) << "the key line is up";
}

// An operator types the next call while a contest message is keyed: the keys are refused, and
// the focus stays in the box, so that a space does not press Stop and drop the logger's text.
TEST_F(LoggerKeying, KeysTypedWhileALoggersTextIsKeyedAreRefusedAndLeaveTheFocus)
{
    send(QByteArray("\x1b" "220"));
    send(QByteArray("\x1b" "hsent"));
    send("eee");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyDownsSince(writesBefore) >= 1; }, 10000));
    t.activateMainWindow();
    t.controls().Text1->setFocus();
    // Each key goes where the focus is, as the keyboard's do.
    for (const char typed : {'e', ' ', 'e'})
        QTest::keyClick(QApplication::focusWidget(), typed);
    EXPECT_TRUE(t.controls().Text1->hasFocus());
    ASSERT_TRUE(waitUntilIdle());

    EXPECT_EQ(keyDownsSince(writesBefore), 3) << "the logger's three, and none typed";
    EXPECT_EQ(t.controls().Text1->toPlainText(), "eee");
    EXPECT_EQ(t.desktop.beeps, 3) << "each typed key is refused";
    ASSERT_TRUE(QTest::qWaitFor([&] { return logger.hasPendingDatagrams(); }, 5000));
    QByteArray reply(static_cast<int>(logger.pendingDatagramSize()), '\0');
    logger.readDatagram(reply.data(), reply.size());
    EXPECT_EQ(reply, QByteArray("hsent\r\n")) << "the text was keyed whole, not stopped";
}

} // namespace
