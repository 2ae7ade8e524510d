#pragma once

#include <QString>
#include <optional>

// How an interface hangs on a serial device: which output line keys, which switches PTT (0
// for none) and which input line carries the Morse input. Lines are the modem-line bits of
// <sys/ioctl.h> (TIOCM_DTR ...).
struct SerialWiring {
    QString devicePath;
    int keyLine;
    int inputLine;
    int pttLine = 0;
};

// Reads "DEVICE[,key=dtr|rts][,input=cts|dsr|dcd][,ptt=dtr|rts|none]" (names in either case);
// the key line defaults to DTR, PTT to the other output line and the input to CTS. On an
// option it cannot use, or PTT on the key line, names it in badOption.
std::optional<SerialWiring> readSerialWiring(const QString& text, QString& badOption);
