#pragma once

#include <QByteArray>
#include <thread>

// How many times each modem status line has changed since the device opened, as the driver counts.
struct ModemLineCounts {
    int cts = 0;
    int dsr = 0;
    int dcd = 0;
};

// The operating system's calls on a serial device that the serial backend makes, one each.
// Lines are the modem-line bits of <sys/ioctl.h>. Each call returns 0 or the errno of its failure.
class SerialDeviceCalls {
public:
    virtual ~SerialDeviceCalls() = default;

    // Opens read-write without waiting for a carrier and without becoming the controlling terminal.
    virtual int open(const QByteArray& path, int& fd) = 0;
    // Sets HUPCL, so that the kernel lowers the modem lines when the last descriptor of the
    // device closes, even after SIGKILL.
    virtual int dropLinesAtClose(int fd) = 0;
    virtual int raiseLines(int fd, int lines) = 0;
    virtual int lowerLines(int fd, int lines) = 0;
    // The modem lines that are up.
    virtual int readLines(int fd, int& lines) = 0;
    virtual int countLineChanges(int fd, ModemLineCounts& counts) = 0;
    // Returns once one of the lines has changed since the call began; it has no time limit.
    // EINTR when interruptWait cut it short.
    virtual int waitForLineChange(int fd, int lines) = 0;
    // Cuts short a waitForLineChange that the thread is in at this moment, and only that one:
    // a thread about to begin its wait is not stopped, so the caller repeats until it sees the
    // thread leave.
    virtual void interruptWait(std::thread& waiter) = 0;
    // Until forgotten, a crash signal lowers these lines before the process ends.
    virtual void lowerLinesOnCrash(int fd, int lines) = 0;
    virtual void forgetLinesOnCrash() = 0;
    virtual void close(int fd) = 0;
};
