/*
 * Implements GpioCalls with libgpiod for the chip and the input line, and with the kernel's GPIO
 * character-device ioctls for the output lines. Each output line is a handle descriptor in an
 * OutputLine: it is registered with watchKeyLineOnCrash when requested, then unregistered and
 * closed on destruction. The input line is re-requested as an event line while watched and as a
 * plain input otherwise. Each call returns 0 or the errno left by the call that failed.
 */
#include "platform/port/gpio/LibgpiodCalls.h"

#include "platform/port/common/TimeLeft.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gpiod.h>
#include <linux/gpio.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr const char* Consumer = "velkor";
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

int requestFlags(bool activeLow)
{
    return activeLow ? GPIOD_LINE_REQUEST_FLAG_ACTIVE_LOW : 0;
}

} // namespace

LibgpiodCalls::~LibgpiodCalls()
{
    release(key_);
    release(ptt_);
    if (chip_)
        gpiod_chip_close(chip_); // releases the requested lines too
}

int LibgpiodCalls::openChip(const QByteArray& chip)
{
    // On failure errno holds the reason, which is returned.
    chip_ = gpiod_chip_open_lookup(chip.constData());
    return chip_ ? 0 : errno;
}

int LibgpiodCalls::requestKeyLine(unsigned offset, bool activeLow)
{
    return requestOutputLine(offset, activeLow, key_);
}

int LibgpiodCalls::requestPttLine(unsigned offset, bool activeLow)
{
    return requestOutputLine(offset, activeLow, ptt_);
}

// An output line is requested through the kernel's line-handle call itself, because the crash
// handler needs the handle's descriptor, which libgpiod keeps to itself.
int LibgpiodCalls::requestOutputLine(unsigned offset, bool activeLow, OutputLine& line)
{
    // The chip device is opened only for the request; the handle descriptor the kernel returns
    // stays usable after chipFd is closed.
    const QByteArray path = QByteArray("/dev/") + gpiod_chip_name(chip_);
    const int chipFd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (chipFd < 0)
        return errno;
    gpiohandle_request request{};
    request.lineoffsets[0] = offset;
    request.lines = 1;
    request.flags = GPIOHANDLE_REQUEST_OUTPUT | (activeLow ? GPIOHANDLE_REQUEST_ACTIVE_LOW : 0);
    // The line starts at 0, its inactive level in either polarity, because the active-low flag
    // makes the kernel invert the value.
    request.default_values[0] = 0;
    std::strncpy(request.consumer_label, Consumer, sizeof request.consumer_label - 1);
    const int result = ::ioctl(chipFd, GPIO_GET_LINEHANDLE_IOCTL, &request);
    // errno is saved before close can overwrite it.
    const int requestError = errno;
    ::close(chipFd);
    if (result < 0)
        return requestError;
    line.fd = request.fd;
    line.crashWatch = watchKeyLineOnCrash(CrashKeyUpAction::GpioHandle, line.fd, 0, 0);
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

// libgpiod cannot turn a requested input into an event request, so the line is released and
// requested again.
int LibgpiodCalls::watchInputLine(bool activeLow)
{
    gpiod_line_release(inputLine_);
    if (gpiod_line_request_both_edges_events_flags(inputLine_, Consumer, requestFlags(activeLow)) == 0)
        return 0;
    // The error is kept before the plain input is requested again, so the caller learns why the
    // watch failed while readInputLine still works.
    const int error = errno;
    gpiod_line_request_input_flags(inputLine_, Consumer, requestFlags(activeLow));
    return error;
}

int LibgpiodCalls::unwatchInputLine(bool activeLow)
{
    gpiod_line_release(inputLine_);
    return gpiod_line_request_input_flags(inputLine_, Consumer, requestFlags(activeLow)) < 0 ? errno : 0;
}

int LibgpiodCalls::waitInputChange(std::int64_t deadline, bool& ready)
{
    for (;;) {
        // The timeout is recomputed on each pass, so a wait cut short by a signal resumes with
        // only the time that is left.
        const timespec timeout = timeLeftUntil(deadline);
        const int result = gpiod_line_event_wait(inputLine_, &timeout);
        if (result >= 0) {
            // The wait gives 1 when an event is ready and 0 when the timeout ran out.
            ready = result == 1;
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

// The kernel stamps line events on the monotonic clock.
int LibgpiodCalls::readInputChange(InputEdge& change)
{
    gpiod_line_event event{};
    if (gpiod_line_event_read(inputLine_, &event) < 0)
        return errno;
    // For example, 3 s and 250 ns give a stamp of 3000000250 ns.
    change.nanoseconds = std::int64_t(event.ts.tv_sec) * NanosecondsPerSecond + event.ts.tv_nsec;
    // Any event type other than a rising edge is read as a change to inactive.
    change.mark = event.event_type == GPIOD_LINE_EVENT_RISING_EDGE;
    return 0;
}

int LibgpiodCalls::setKeyLine(bool active)
{
    return setOutputLine(key_, active);
}

int LibgpiodCalls::setPttLine(bool active)
{
    return setOutputLine(ptt_, active);
}

int LibgpiodCalls::setOutputLine(const OutputLine& line, bool active)
{
    gpiohandle_data values{};
    values.values[0] = active ? 1 : 0;
    return ::ioctl(line.fd, GPIOHANDLE_SET_LINE_VALUES_IOCTL, &values) < 0 ? errno : 0;
}

void LibgpiodCalls::release(OutputLine& line)
{
    forgetKeyLineOnCrash(line.crashWatch);
    if (line.fd >= 0)
        ::close(line.fd);
}

int LibgpiodCalls::readInputLine(bool& active)
{
    const int value = gpiod_line_get_value(inputLine_);
    if (value < 0)
        return errno;
    // The value is 1 for active and 0 for inactive; a negative value means failure, with the
    // reason in errno.
    active = value == 1;
    return 0;
}
