/*
 * Returns the driver's change count for this input line; any line other than DSR or carrier counts
 * as CTS.
 */
#include "platform/port/serial/SerialInputLine.h"

#include <sys/ioctl.h>

int SerialInputLine::changesIn(const ModemLineCounts& counts) const
{
    switch (line) {
    case TIOCM_DSR:
        return counts.dsr;
    case TIOCM_CAR:
        return counts.dcd;
    default:
        return counts.cts;
    }
}
