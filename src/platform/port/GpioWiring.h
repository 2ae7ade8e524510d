#pragma once

#include <QString>
#include <optional>

// How an interface hangs on GPIO pins: the chip, the key line driven as an output, the input
// line read for the Morse input and, where there is one, the PTT line driven as an output,
// each with the level that counts as active.
struct GpioWiring {
    QString chip; // a name (gpiochip0), a path (/dev/gpiochip0), a label or a number
    unsigned keyLine = 0;
    unsigned inputLine = 0;
    bool keyActiveLow = false;
    bool inputActiveLow = false;
    std::optional<unsigned> pttLine;
    bool pttActiveLow = false;
};

// Reads "CHIP:OUT,IN[,key-active=high|low][,input-active=high|low]" followed, for a PTT line,
// by "[,ptt=OFFSET[,ptt-active=high|low]]"; every line is active high unless told, and no two
// share an offset. On an option it cannot use, names it in badOption.
std::optional<GpioWiring> readGpioWiring(const QString& text, QString& badOption);
