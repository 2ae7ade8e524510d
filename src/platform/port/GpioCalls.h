#pragma once

#include <QByteArray>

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
};
