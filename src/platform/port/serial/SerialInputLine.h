#pragma once

#include "platform/port/serial/SerialDeviceCalls.h"

// The modem status line that carries the input (TIOCM_CTS, TIOCM_DSR or TIOCM_CAR) and which of
// its levels is a mark: up, unless it is active low.
struct SerialInputLine {
    int line;
    bool activeLow = false;

    bool markIn(int lines) const { return ((lines & line) != 0) != activeLow; }
    // The driver's count of this line's changes.
    int changesIn(const ModemLineCounts& counts) const;
};
