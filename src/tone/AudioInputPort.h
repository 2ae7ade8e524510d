#pragma once

#include "platform/port/common/PortIo.h"

#include <memory>
#include <optional>

class AudioListener;

// The port with its input line heard in audio: bit 6 of the status register, and its changes, come
// from the tone detector; everything else, keying included, goes to the port within.
class AudioInputPort : public PortIo {
public:
    AudioInputPort(std::unique_ptr<PortIo> port, AudioListener& listener);

    void Out32(std::int16_t address, std::int16_t value) override;
    // Bit 6 of the status register watched last is the tone heard; other reads pass through.
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    // The tone's changes, stamped by the listening thread, which runs at the timing priority
    // the listener was given.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;
    // Opening the capture device touches none of the port within, and may take long: the keying
    // thread goes on writing meanwhile. The status address is the reader's thread's alone.
    bool watchesApartFromWrites() const override { return true; }

private:
    std::unique_ptr<PortIo> port_;
    AudioListener& listener_;
    std::optional<std::int16_t> statusAddress_;
};
