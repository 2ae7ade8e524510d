#pragma once

#include <QByteArray>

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
    // Until forgotten, a crash signal lowers these lines before the process ends.
    virtual void lowerLinesOnCrash(int fd, int lines) = 0;
    virtual void forgetLinesOnCrash() = 0;
    virtual void close(int fd) = 0;
};
