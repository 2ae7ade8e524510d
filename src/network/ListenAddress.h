#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// Where the listener for loggers binds.
struct ListenAddress {
    static constexpr quint16 DaemonPort = 6789; // where loggers send by default

    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = DaemonPort;
};

// What the command line and the environment ask of the listener: an address, or none when
// nothing asks for one, or the reason when what is asked cannot be understood.
struct ListenChoice {
    std::optional<ListenAddress> address;
    QString whyNot;
};

// Reads "[ADDRESS:]PORT": the port from 1 to 65535, the address 127.0.0.1 unless given (an IPv6
// address in brackets, as [::1]:6789).
ListenChoice parseListenAddress(const QString& text);

// The option --listen [ADDRESS:]PORT (or --listen=[ADDRESS:]PORT) among the program's arguments,
// else the text of VELKOR_LISTEN when it is not empty.
ListenChoice chooseListenAddress(const QStringList& arguments, const QString& environment);

// What to tell the user before listening at the address: empty for a loopback address, which
// only programs on this machine reach; otherwise that anyone who reaches it can key.
QString exposureWarning(const ListenAddress& at);
