#include "NetworkRig.h"

#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "widgets/ColourButton.h"

#include "KeyedMorse.h"

#include <algorithm>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

NetworkRig::NetworkRig()
    : keying(rig.state, rig.controls, keyer, stopHandler, errors,
             [this](std::optional<int> hz) {
                 pitches.push_back(hz);
                 return sidetoneOn;
             },
             [this](const QByteArray& reply, const ReplyTarget& to) { listener.send(reply, to.address, to.port); },
             [this](const QString& line) { said << line; }),
      listener([this](const QByteArray& datagram, const QHostAddress& from, quint16 fromPort) {
          ++received;
          keying.receive(datagram, ReplyTarget{from, fromPort});
      })
{
    rig.state.CodeTable.at('E') = QStringLiteral("0");
    rig.state.CodeTable.at('T') = QStringLiteral("1");
    rig.state.CodeTable.at('A') = QStringLiteral("01");
    rig.state.CodeTable.at('N') = QStringLiteral("10");
    QObject::connect(rig.controls.HScroll1, &QScrollBar::valueChanged, [this] { keyer.HScroll1_Change(); });
    QObject::connect(rig.controls.StopIt, &QAbstractButton::clicked, [this] {
        keying.StopIt_Click();
        stopHandler.StopIt_Click();
    });
    QString whyNot;
    EXPECT_TRUE(listener.listen(QHostAddress::LocalHost, 0, whyNot)) << whyNot.toStdString();
    EXPECT_TRUE(logger.bind(QHostAddress::LocalHost, 0));
}

void NetworkRig::send(const QByteArray& datagram)
{
    const int before = received;
    logger.writeDatagram(datagram, QHostAddress::LocalHost, listener.port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return received > before; }, 5000)) << "the datagram arrives";
}

bool NetworkRig::waitUntilIdle()
{
    return QTest::qWaitFor(
        [&] { return !keying.sending() && keying.queue().empty() && rig.state.Mode == Modes::Idle; }, 5000);
}

std::string NetworkRig::keyed() const
{
    // A unit is the slider's setting in 5 ms steps.
    return keyedMorse(rig.port.writes(), std::int64_t(rig.controls.HScroll1->value()) * 5'000'000);
}

int NetworkRig::keyDowns() const
{
    const auto& writes = rig.port.writes();
    return static_cast<int>(std::count_if(writes.begin(), writes.end(), [](const PortWrite& w) { return w.value & 1; }));
}

QList<QByteArray> NetworkRig::replies()
{
    QList<QByteArray> got;
    // A reply is sent as the text's last character is keyed: it is on its way by now.
    static_cast<void>(QTest::qWaitFor([&] { return logger.hasPendingDatagrams(); }, 200));
    while (logger.hasPendingDatagrams()) {
        QByteArray reply(logger.pendingDatagramSize(), '\0');
        logger.readDatagram(reply.data(), reply.size());
        got << reply;
    }
    return got;
}

QByteArray escaped(const char* request)
{
    return QByteArray(1, NetworkRequest::Escape) + request;
}
