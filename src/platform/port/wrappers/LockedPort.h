#pragma once

#include "platform/port/common/PortIo.h"

#include <mutex>

// A port shared by threads: each call to the port within is made alone, so that a write from the
// keying thread and one from the window's thread never interleave inside a backend.
class LockedPort : public PortIo {
public:
    explicit LockedPort(PortIo& port) : port_(port) {}

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    // The port within watches its input its own way.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    PortIo& port_;
    std::mutex mutex_;
};
