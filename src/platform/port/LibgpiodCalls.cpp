/*
 * Makes the GPIO calls through libgpiod. The chip is opened first, each line is then taken from it
 * by offset and requested under the program's consumer name, and every failure comes back as the
 * errno libgpiod left.
 */
#include "platform/port/LibgpiodCalls.h"

#include <cerrno>
#include <gpiod.h>

namespace {

constexpr const char* Consumer = "velkor";

int requestFlags(bool activeLow)
{
    // With this flag libgpiod inverts the line, so the values set and read below stay logical.
    return activeLow ? GPIOD_LINE_REQUEST_FLAG_ACTIVE_LOW : 0;
}

} // namespace

LibgpiodCalls::~LibgpiodCalls()
{
    if (chip_)
        gpiod_chip_close(chip_); // releases the requested lines too
}

int LibgpiodCalls::openChip(const QByteArray& chip)
{
    chip_ = gpiod_chip_open_lookup(chip.constData());
    return chip_ ? 0 : errno;
}

int LibgpiodCalls::requestKeyLine(unsigned offset, bool activeLow)
{
    gpiod_line* line = gpiod_chip_get_line(chip_, offset);
    // The initial value 0 is the logical inactive level, which for an active-low key line is a
    // high pin.
    if (!line || gpiod_line_request_output_flags(line, Consumer, requestFlags(activeLow), 0) < 0)
        return errno;
    keyLine_ = line;
    return 0;
}

int LibgpiodCalls::requestInputLine(unsigned offset, bool activeLow)
{
    gpiod_line* line = gpiod_chip_get_line(chip_, offset);
    if (!line || gpiod_line_request_input_flags(line, Consumer, requestFlags(activeLow)) < 0)
        return errno;
    inputLine_ = line;
    return 0;
}

int LibgpiodCalls::setKeyLine(bool active)
{
    return gpiod_line_set_value(keyLine_, active ? 1 : 0) < 0 ? errno : 0;
}

int LibgpiodCalls::readInputLine(bool& active)
{
    const int value = gpiod_line_get_value(inputLine_);
    if (value < 0)
        return errno;
    // 1 is the active level after any active-low inversion.
    active = value == 1;
    return 0;
}
