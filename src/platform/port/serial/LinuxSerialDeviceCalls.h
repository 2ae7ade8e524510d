#pragma once

#include "platform/port/common/CrashKeyUp.h"
#include "platform/port/serial/SerialDeviceCalls.h"

// The serial device calls of Linux: open(2), termios, the TIOCM ioctls, TIOCGICOUNT and
// TIOCMIWAIT, which a signal to the waiting thread interrupts.
class LinuxSerialDeviceCalls : public SerialDeviceCalls {
public:
    int open(const QByteArray& path, int& fd) override;
    int dropLinesAtClose(int fd) override;
    int raiseLines(int fd, int lines) override;
    int lowerLines(int fd, int lines) override;
    int readLines(int fd, int& lines) override;
    int countLineChanges(int fd, ModemLineCounts& counts) override;
    int waitForLineChange(int fd, int lines) override;
    void interruptWait(std::thread& waiter) override;
    void lowerLinesOnCrash(int fd, int lines) override;
    void forgetLinesOnCrash() override;
    void close(int fd) override;

private:
    CrashKeyUpWatch crashWatch_ = Unwatched;
};
