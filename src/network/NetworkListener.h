#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

// The UDP socket a logger's datagrams arrive on. Each datagram is handed on whole as it is
// read; at most DatagramsPerTurn are read per turn of the event loop, the rest on the next
// turns, so that a flood never holds the window.
class NetworkListener : public QObject {
    Q_OBJECT
public:
    static constexpr int DatagramsPerTurn = 16;
    // The largest datagram UDP carries; one is always read whole.
    static constexpr qint64 LargestDatagram = 65535;

    using Receiver = std::function<void(const QByteArray& datagram, const QHostAddress& from, quint16 fromPort)>;

    explicit NetworkListener(Receiver receive);

    // Binds the address and port (0: any free port); false with the reason when it cannot.
    bool listen(const QHostAddress& address, quint16 port, QString& whyNot);
    // The port bound, once listening.
    quint16 port() const { return socket_.localPort(); }
    void send(const QByteArray& datagram, const QHostAddress& to, quint16 toPort);

private:
    void readSome();

    Receiver receive_;
    QUdpSocket socket_;
    QTimer nextTurn_;
};
