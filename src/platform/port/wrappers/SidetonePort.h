#pragma once

#include "platform/port/common/PortIo.h"
#include "platform/audio/Sidetone.h"

#include <memory>

// A port whose key line is also heard: every write tells the sidetone bit 0 of its value, the
// key line; PTT (bit 1) makes no sound.
class SidetonePort : public PortIo {
public:
    SidetonePort(std::unique_ptr<PortIo> port, std::unique_ptr<Sidetone> sidetone);

    // The tone follows what is written even when the port fails, so a key-up always silences it.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;
    Sidetone& sidetone() { return *sidetone_; }

private:
    std::unique_ptr<PortIo> port_;
    std::unique_ptr<Sidetone> sidetone_;
};
