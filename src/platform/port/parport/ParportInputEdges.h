#pragma once

#include "platform/port/common/InputEdgeQueue.h"
#include "platform/port/common/InputEdges.h"
#include "platform/port/parport/ParportDeviceCalls.h"
#include "platform/port/common/PortTime.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"

#include <atomic>
#include <thread>

// The nAck input (status bit 6) of a claimed parallel port, stamped on a thread of its own at
// timing priority. Where the port has an IRQ, the thread sleeps until nAck interrupts, stamps
// the change when it wakes and reads the status register every half millisecond only while
// the line is at the level the interrupt led to, since the way back does not interrupt.
// Without an IRQ it reads the status register every half millisecond, sleeping in between,
// and stamps each change when read.
class ParportInputEdges : public InputEdges {
public:
    static constexpr std::int64_t StatusReadNanoseconds = 500'000;
    // A wait for the interrupt ends this soon to see whether the watch is ending, and to find a
    // change that came without one.
    static constexpr std::int64_t InterruptWaitNanoseconds = 5'000'000;

    struct Device {
        ParportDeviceCalls& calls; // outlives the watch, callable from its thread
        int fd;
        bool hasIrq;
    };

    // Whether nAck is high in the status register's byte.
    static bool markIn(unsigned char status);

    // Starts the thread from the level the port read last and returns at once: the thread raises
    // itself through threadPriority before it stamps, so that building the watch never waits for
    // the priority to be granted (through D-Bus, up to a second) while the port is held.
    ParportInputEdges(Device device, bool startLevel, TimingPriority& threadPriority,
                      NanosecondClock clock = steadyNanoseconds, NanosecondSleep sleep = sleepUntilSteady);
    // Stops and joins the thread, within a wait for the interrupt at most.
    ~ParportInputEdges() override;
    ParportInputEdges(const ParportInputEdges&) = delete;
    ParportInputEdges& operator=(const ParportInputEdges&) = delete;

    bool startLevel() const override { return startLevel_; }
    // A failed read on the thread is raised from its errno, after the changes before it; the
    // watch leaves the port's own failure alone, which the keying thread's writes keep.
    std::optional<InputEdge> nextEdge(std::int64_t deadline) override;

private:
    // The thread's steps; each returns 0 or the errno that ends the watch.
    void stampChanges();
    int readAtNextTick();
    int awaitInterrupt();
    int readMark(bool& mark);
    void changedTo(bool mark, std::int64_t at);

    Device device_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    InputEdgeQueue queue_;
    std::atomic<bool> stopping_{false};
    bool startLevel_;
    // The thread's own.
    bool level_;
    bool levelAfterInterrupt_ = true; // nAck interrupts as it rises, on PC ports
    std::int64_t readAt_ = 0;
    std::thread thread_;
};
