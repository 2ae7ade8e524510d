#pragma once

#include <QString>
#include <optional>

// How an interface hangs on GPIO pins: the chip, the key line driven as an output, the input
// line read for the Morse input and, where there is one, the PTT line driven as an output,
// each with the level that counts as active, and how long a change of the input must hold
// before it counts.
struct GpioWiring {
    QString chip; // a name (gpiochip0), a path (/dev/gpiochip0), a label or a number
    unsigned keyLine = 0;
    unsigned inputLine = 0;
    bool keyActiveLow = false;
    bool inputActiveLow = false;
    std::optional<unsigned> pttLine;
    bool pttActiveLow = false;
    // Changes of the input closer together than this are the bounces of one change.
    unsigned debounceMicroseconds = 0;
};

// Reads "CHIP:OUT,IN[,key-active=high|low][,input-active=high|low]" followed, for a PTT line,
// by "[,ptt=OFFSET[,ptt-active=high|low]]" and "[,debounce=US]" (microseconds) anywhere among the
// options; every line is active high unless told, no two share an offset, and the input is not
// debounced unless told. On an option it cannot use, names it in badOption.
std::optional<GpioWiring> readGpioWiring(const QString& text, QString& badOption);
