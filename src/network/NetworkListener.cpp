/*
 * Reads a logger's datagrams from a UDP socket in batches of at most DatagramsPerTurn, handing
 * each one with its sender to the receiver. When more wait after a batch, a single-shot timer with
 * no interval runs the next batch on a later turn of the event loop.
 */
#include "network/NetworkListener.h"

#include <algorithm>
#include <utility>

NetworkListener::NetworkListener(Receiver receive) : receive_(std::move(receive))
{
    nextTurn_.setSingleShot(true);
    nextTurn_.setInterval(0);
    connect(&nextTurn_, &QTimer::timeout, this, &NetworkListener::readSome);
    // readyRead is ignored while a batch is already scheduled, so two batches never run back to
    // back.
    connect(&socket_, &QUdpSocket::readyRead, this, [this] {
        if (!nextTurn_.isActive())
            readSome();
    });
}

bool NetworkListener::listen(const QHostAddress& address, quint16 port, QString& whyNot)
{
    if (socket_.bind(address, port))
        return true;
    whyNot = socket_.errorString();
    return false;
}

void NetworkListener::send(const QByteArray& datagram, const QHostAddress& to, quint16 toPort)
{
    socket_.writeDatagram(datagram, to, toPort);
}

void NetworkListener::readSome()
{
    QByteArray datagram;
    for (int read = 0; read < DatagramsPerTurn && socket_.hasPendingDatagrams(); ++read) {
        const qint64 size = socket_.pendingDatagramSize();
        // The buffer is sized to the waiting datagram, held between 0 and LargestDatagram.
        datagram.resize(std::clamp<qint64>(size, 0, LargestDatagram));
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 got = socket_.readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        // A failed read still counts toward the batch.
        if (got < 0)
            continue;
        // Only the bytes actually read are handed on.
        datagram.truncate(got);
        receive_(datagram, from, fromPort);
    }
    // The socket does not signal again for datagrams already waiting.
    if (socket_.hasPendingDatagrams())
        nextTurn_.start();
}
