/*
 * Carries out the serial device calls with open(2), termios and the modem-line ioctls, each
 * returning 0 or errno. A wait in TIOCMIWAIT is ended by sending the waiting thread a real-time
 * signal whose no-op handler is installed once, on first use. The object holds at most one crash
 * watch at a time: each lowerLinesOnCrash replaces the previous one, and forgetLinesOnCrash clears
 * it.
 */
#include "platform/port/serial/LinuxSerialDeviceCalls.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/serial.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int errnoUnless(bool succeeded)
{
    return succeeded ? 0 : errno;
}

// Sent to a thread waiting in TIOCMIWAIT, which the kernel then leaves with EINTR because the
// handler is installed without SA_RESTART. The handler itself has nothing to do.
int wakeSignal()
{
    // The handler is installed the first time the signal is needed; the static's initialiser runs
    // once, even with several threads.
    static const int signalNumber = [] {
        const int number = SIGRTMIN;
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
        return number;
    }();
    return signalNumber;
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
    // Only HUPCL is added; the other settings read back stay as they were.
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

int LinuxSerialDeviceCalls::countLineChanges(int fd, ModemLineCounts& counts)
{
    serial_icounter_struct driverCounts{};
    if (::ioctl(fd, TIOCGICOUNT, &driverCounts) < 0)
        return errno;
    counts = {driverCounts.cts, driverCounts.dsr, driverCounts.dcd};
    return 0;
}

int LinuxSerialDeviceCalls::waitForLineChange(int fd, int lines)
{
    // lines is passed as the ioctl's argument by value, not through a pointer as TIOCMBIS and
    // TIOCMGET take it.
    return errnoUnless(::ioctl(fd, TIOCMIWAIT, lines) == 0);
}

void LinuxSerialDeviceCalls::interruptWait(std::thread& waiter)
{
    ::pthread_kill(waiter.native_handle(), wakeSignal());
}

void LinuxSerialDeviceCalls::lowerLinesOnCrash(int fd, int lines)
{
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
