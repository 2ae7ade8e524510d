#pragma once

#include <QString>
#include <optional>

// How an interface hangs on a serial device: which output line keys and which input line
// carries the Morse input. Lines are the modem-line bits of <sys/ioctl.h> (TIOCM_DTR ...).
struct SerialWiring {
    QString devicePath;
    int keyLine;
    int inputLine;
};

// Reads "DEVICE[,key=dtr|rts][,input=cts|dsr|dcd]" (names in either case); the key line
// defaults to DTR and the input to CTS. On an option it cannot use, names it in badOption.
std::optional<SerialWiring> readSerialWiring(const QString& text, QString& badOption);

