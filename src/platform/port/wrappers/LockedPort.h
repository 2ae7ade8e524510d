#pragma once

#include "platform/port/common/PortIo.h"
#include "platform/runtime/PriorityInheritingMutex.h"

// A port shared by threads: each call to the port within is made alone, so that a write from the
// keying thread and one from the window's thread never interleave inside a backend. The lock
// inherits priority: the keying thread waiting for it raises the window's thread that holds it.
class LockedPort : public PortIo {
public:
    explicit LockedPort(PortIo& port) : port_(port) {}

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    // The port within builds its watch alone, as any call, unless its watch is apart from its
    // writes: then the keying thread goes on writing meanwhile. What its watch does afterwards, on
    // the reader's thread or its own, is the backend's to guard. A port that cannot report its changes
    // is read through this lock once a millisecond, never past it.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    PortIo& port_;
    PriorityInheritingMutex mutex_;
};
