/*
 * Wraps the system calls on a serial device: open it without waiting for a carrier, make it drop
 * its modem lines at close, and raise, lower and read those lines by bit mask. It also keeps at
 * most one crash watch that lowers the given lines should the program crash.
 */
#include "platform/port/LinuxSerialDeviceCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int errnoUnless(bool succeeded)
{
    return succeeded ? 0 : errno;
}

} // namespace

int LinuxSerialDeviceCalls::open(const QByteArray& path, int& fd)
{
    // O_NONBLOCK: a port without CLOCAL would otherwise wait here for a carrier.
    fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return errnoUnless(fd >= 0);
}

int LinuxSerialDeviceCalls::dropLinesAtClose(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) < 0)
        return errno;
    // HUPCL makes the driver lower DTR and RTS when the last descriptor closes, so a line left
    // raised is lowered even when the program exits without lowering it.
    settings.c_cflag |= HUPCL;
    return errnoUnless(::tcsetattr(fd, TCSANOW, &settings) == 0);
}

int LinuxSerialDeviceCalls::raiseLines(int fd, int lines)
{
    return errnoUnless(::ioctl(fd, TIOCMBIS, &lines) == 0);
}

int LinuxSerialDeviceCalls::lowerLines(int fd, int lines)
{
    return errnoUnless(::ioctl(fd, TIOCMBIC, &lines) == 0);
}

int LinuxSerialDeviceCalls::readLines(int fd, int& lines)
{
    return errnoUnless(::ioctl(fd, TIOCMGET, &lines) == 0);
}

void LinuxSerialDeviceCalls::lowerLinesOnCrash(int fd, int lines)
{
    // The earlier watch is dropped first, so only one set of lines is lowered on a crash.
    forgetKeyLineOnCrash(crashWatch_);
    crashWatch_ = watchKeyLineOnCrash(CrashKeyUpAction::SerialLines, fd, 0, lines);
}

void LinuxSerialDeviceCalls::forgetLinesOnCrash()
{
    forgetKeyLineOnCrash(crashWatch_);
    crashWatch_ = Unwatched;
}

void LinuxSerialDeviceCalls::close(int fd)
{
    ::close(fd);
}
