#pragma once

#include "platform/port/common/InputEdges.h"

#include <QByteArray>
#include <cstdint>

// The GPIO calls the GPIO backend makes, on one chip and its lines: the key, the input and
// perhaps PTT. Levels are logical: true is the active level the line was requested with. Each
// call returns 0 or the errno of its failure. Whatever was opened is released when the calls end.
class GpioCalls {
public:
    virtual ~GpioCalls() = default;

    virtual int openChip(const QByteArray& chip) = 0;
    // Request the line as an output that starts at its inactive level.
    virtual int requestKeyLine(unsigned offset, bool activeLow) = 0;
    virtual int requestPttLine(unsigned offset, bool activeLow) = 0;
    virtual int requestInputLine(unsigned offset, bool activeLow) = 0;
    virtual int setKeyLine(bool active) = 0;
    virtual int setPttLine(bool active) = 0;
    virtual int readInputLine(bool& active) = 0;

    // Holds the input line for its changes on both edges, in place of the plain input;
    // readInputLine goes on working. When the line cannot be held so, it stays a plain input.
    virtual int watchInputLine(bool activeLow) = 0;
    // Gives the watched input line back as a plain input.
    virtual int unwatchInputLine(bool activeLow) = 0;
    // Waits until a change of the watched line is there to read or the monotonic clock (ns)
    // reaches the deadline; ready tells which.
    virtual int waitInputChange(std::int64_t deadline, bool& ready) = 0;
    // Takes the oldest change: the kernel's stamp on the monotonic clock and the level it took
    // (true for active).
    virtual int readInputChange(InputEdge& change) = 0;
};
