/*
 * A test harness for network keying. The constructor joins a NetworkKeying to the rig's state,
 * keyer, timer dispatch and stop handler. It also sets up a NetworkListener whose callback counts
 * each datagram, stamps it with the fake clock and passes it to the keying, which sends its
 * replies back through that listener. A test writes datagrams from the logger socket with send and
 * runs the event loop with waitUntilIdle or spinUntil. It then reads the result from the port's
 * recorded writes (keyed, timeline, keyDowns) and from the datagrams the logger socket received
 * (replies).
 */
#include "NetworkRig.h"

#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "widgets/ColourButton.h"

#include "KeyedMorse.h"

#include <algorithm>
#include <QScrollBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// keying is declared before listener, so its reply lambda reaches listener only when it is called,
// after construction has finished.
NetworkRig::NetworkRig()
    : keying(NetworkKeyingParts{
          rig.state, rig.state, rig.state, rig.controls, keyer, rig.sendingView, dispatch, stopHandler, rig.guard, errors, rig.clock,
          [this](std::optional<int> hz) {
              // Each pitch asked for is recorded in order, and the answer is whatever the test has
              // set in sidetoneOn.
              pitches.push_back(hz);
              return sidetoneOn;
          },
          [this](const QByteArray& reply, const ReplyTarget& to) { listener.send(reply, to.address, to.port); },
          [this](const QString& line) { said << line; }}),
      listener([this](const QByteArray& datagram, const QHostAddress& from, quint16 fromPort) {
          ++received;
          // The arrival is stamped before the keying runs, so the stamp is the fake clock at
          // hand-over, not after any keying it causes.
          receivedAt.push_back(rig.clock.nanoseconds);
          keying.receive(datagram, ReplyTarget{from, fromPort});
      })
{
    // Only these four letters are given codes, each a string of '0' and '1' characters, so the
    // tests key texts made from them.
    rig.state.CodeTable.at('E') = QStringLiteral("0");
    rig.state.CodeTable.at('T') = QStringLiteral("1");
    rig.state.CodeTable.at('A') = QStringLiteral("01");
    rig.state.CodeTable.at('N') = QStringLiteral("10");
    // As the program's slider handler does, the keyer takes the new value first and then the
    // keying hears of the change.
    QObject::connect(rig.controls.HScroll1, &QScrollBar::valueChanged, [this](int value) {
        keyer.setSpeed(value);
        keying.HScroll1_Change();
    });
    QObject::connect(rig.controls.Timer1, &QTimer::timeout, [this] {
        dispatch.Timer1_Timer();
        // The fake clock moves only as the keying sleeps; while a session has nothing left to
        // key and its ticks wait out the word space, each tick takes the timer's interval, as it
        // does on the real clock.
        if (keying.sending() && keying.queue().empty() && rig.controls.Timer1->isActive())
            rig.clock.nanoseconds += std::int64_t(rig.controls.Timer1->interval()) * 1'000'000;
    });
    // Stop reaches the keying before the stop handler.
    QObject::connect(rig.controls.StopIt, &QAbstractButton::clicked, [this] {
        keying.StopIt_Click();
        stopHandler.StopIt_Click();
    });
    QString whyNot;
    // Port 0 asks for an ephemeral port; whyNot carries the listener's reason when it fails.
    EXPECT_TRUE(listener.listen(QHostAddress::LocalHost, 0, whyNot)) << whyNot.toStdString();
    EXPECT_TRUE(logger.bind(QHostAddress::LocalHost, 0));
}

void NetworkRig::send(const QByteArray& datagram)
{
    // The count taken before sending lets the wait tell this datagram's arrival from earlier ones.
    const int before = received;
    logger.writeDatagram(datagram, QHostAddress::LocalHost, listener.port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return received > before; }, 5000)) << "the datagram arrives";
}

bool NetworkRig::waitUntilIdle()
{
    // Idle needs all three at once: no session sending, an empty queue and the mode back to Idle.
    return spinUntil([&] { return !keying.sending() && keying.queue().empty() && rig.state.Mode == Modes::Idle; });
}

bool NetworkRig::spinUntil(const std::function<bool()>& condition)
{
    // The condition is tested before the clock is, so a condition already true returns true even
    // after 5 s.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.hasExpired(5000))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

std::string NetworkRig::keyed(std::int64_t unitNanoseconds) const
{
    // The slider's unit is its setting in 5 ms steps.
    const std::int64_t unit = unitNanoseconds ? unitNanoseconds : std::int64_t(rig.controls.HScroll1->value()) * 5'000'000;
    // With no unit given, a slider at 12 gives 12 × 5 ms = 60,000,000 ns per unit.
    return keyedMorse(rig.port.writes(), unit);
}

std::string NetworkRig::timeline(std::size_t fromWrite) const
{
    const auto& writes = rig.port.writes();
    std::string line;
    for (std::size_t index = fromWrite; index < writes.size(); ++index) {
        // Times are relative to the write at fromWrite; writes at 1,000,000 and 61,000,000 ns give
        // "v@0 w@60". If fromWrite is at or past the end, the loop never runs and the line is
        // empty.
        const double ms = double(writes[index].nanoseconds - writes[fromWrite].nanoseconds) / 1e6;
        line += (line.empty() ? "" : " ") + std::to_string(writes[index].value) + "@" + QString::number(ms, 'g', 6).toStdString();
    }
    return line;
}

int NetworkRig::keyDowns() const
{
    const auto& writes = rig.port.writes();
    // A write counts as key-down when its lowest bit is set: a value of 3 counts, 2 does not.
    return static_cast<int>(std::count_if(writes.begin(), writes.end(), [](const PortWrite& w) { return w.value & 1; }));
}

QList<QByteArray> NetworkRig::replies()
{
    QList<QByteArray> got;
    // A reply is sent as the text's last character is keyed: it is on its way by now.
    static_cast<void>(QTest::qWaitFor([&] { return logger.hasPendingDatagrams(); }, 200));
    while (logger.hasPendingDatagrams()) {
        // Each buffer is sized to the pending datagram, so each reply is read whole.
        QByteArray reply(logger.pendingDatagramSize(), '\0');
        logger.readDatagram(reply.data(), reply.size());
        got << reply;
    }
    return got;
}

QByteArray escaped(const char* request)
{
    // The Escape byte is put in front of the request, so "ab" becomes three bytes.
    return QByteArray(1, NetworkRequest::Escape) + request;
}
