/*
 * Wraps a PortIo so that reads of the watched status address carry the listener's tone in bit 6
 * (value 64), while writes, other reads and key-up go to the wrapped port.
 */
#include "tone/AudioInputPort.h"

#include "tone/AudioListener.h"

namespace {

constexpr std::int16_t InputBit = 64;

} // namespace

AudioInputPort::AudioInputPort(std::unique_ptr<PortIo> port, AudioListener& listener)
    : port_(std::move(port)), listener_(listener)
{
}

void AudioInputPort::Out32(std::int16_t address, std::int16_t value)
{
    port_->Out32(address, value);
}

std::int16_t AudioInputPort::Inp32(std::int16_t address)
{
    const std::int16_t status = port_->Inp32(address);
    if (address != statusAddress_)
        return status;
    // Before any watchInput the address is empty, and every read passes through.
    return static_cast<std::int16_t>((status & ~InputBit) | (listener_.toneHeard() ? InputBit : 0));
}

void AudioInputPort::keyUpEverywhere()
{
    port_->keyUpEverywhere();
}

std::unique_ptr<InputEdges> AudioInputPort::watchInput(std::int16_t statusAddress, TimingPriority&)
{
    statusAddress_ = statusAddress;
    return listener_.watch();
}
