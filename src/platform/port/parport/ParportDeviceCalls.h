#pragma once

#include <QByteArray>
#include <cstdint>

// The operating system's calls on a ppdev node that the parallel port backend makes, one each.
// Each call that can fail returns 0 or the errno of its failure.
class ParportDeviceCalls {
public:
    virtual ~ParportDeviceCalls() = default;

    virtual int open(const QByteArray& path, int& fd) = 0;
    // Claims the port for this process until released.
    virtual int claim(int fd) = 0;
    virtual int writeData(int fd, unsigned char byte) = 0;
    virtual int readStatus(int fd, unsigned char& status) = 0;
    // Waits until the port interrupts, which a claimed port does as nAck changes one way, or the
    // monotonic clock (ns) reaches the deadline; interrupted tells which. Interrupts not yet
    // cleared end the wait at once.
    virtual int waitForInterrupt(int fd, std::int64_t deadline, bool& interrupted) = 0;
    virtual int clearInterrupts(int fd) = 0;
    // Until forgotten, a crash signal writes the data register again as this byte, the one
    // last written, with D0 and D1 clear.
    virtual void writeDataOnCrash(int fd, unsigned char lastWritten) = 0;
    virtual void forgetDataOnCrash(int fd) = 0;
    virtual void release(int fd) = 0;
    virtual void close(int fd) = 0;
};
