#pragma once

#include "platform/port/parport/ParportDeviceCalls.h"
#include "platform/port/common/PortIo.h"
#include "platform/port/common/PortTime.h"
#include "platform/runtime/RunTimeError.h"

#include <QString>
#include <map>
#include <memory>

// The Linux parallel ports through ppdev. Each base address in use gets the /dev/parportN
// the kernel lists at that base, opened and claimed on first use and released on close.
// Out32 writes the data register of the port at the address; Inp32 reads the status
// register of the port whose base is just below the address.
// D0 is the key line and D1 (pin 3) PTT, written as they are. A crash signal writes each data
// register written again with D0 and D1 clear (SIGKILL cannot be caught: the register then
// keeps its last byte).
class ParportPort : public PortIo {
public:
    // root is "/" on a real system; tests point it at a tree of their own, and may give
    // calls of their own in place of the ppdev calls of Linux, and a clock and sleep of their
    // own for watching the input.
    explicit ParportPort(QString root = QStringLiteral("/"));
    ParportPort(QString root, std::unique_ptr<ParportDeviceCalls> calls, NanosecondClock clock = steadyNanoseconds,
                NanosecondSleep sleep = sleepUntilSteady);
    ~ParportPort() override;
    ParportPort(const ParportPort&) = delete;
    ParportPort& operator=(const ParportPort&) = delete;

    // Throws RunTimeError 68 where no port is at the address, else from errno.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    // Watches nAck on a thread of its own: woken by the port's interrupt where the kernel gave
    // the port an IRQ, else reading the status register every half millisecond. The watch ends
    // before the port.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

    // Why the last call failed, in the operating system's words, with advice where some helps.
    // Only the port's calls keep it, made one at a time by their caller; a watch's thread never
    // does.
    const QString& lastFailure() const { return lastFailure_; }

private:
    class ClaimedDevice;
    ClaimedDevice& deviceAt(int base);
    // Keeps what failed, and why, as the last failure, and raises the error.
    [[noreturn]] void fail(const QString& what, int errnoValue);

    QString root_;
    std::unique_ptr<ParportDeviceCalls> calls_; // outlives the devices, which release through it
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    std::map<int, std::unique_ptr<ClaimedDevice>> devices_;
    QString lastFailure_;
};
