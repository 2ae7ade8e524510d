/*
 * Forwards every call to the wrapped port and drives the sidetone from bit 0 of each write. The
 * tone is told before the port is called, so it tracks the written value even when the port
 * throws.
 */
#include "platform/port/wrappers/SidetonePort.h"

#include <utility>

SidetonePort::SidetonePort(std::unique_ptr<PortIo> port, std::unique_ptr<Sidetone> sidetone)
    : port_(std::move(port)), sidetone_(std::move(sidetone))
{
}

void SidetonePort::Out32(std::int16_t address, std::int16_t value)
{
    sidetone_->follow(value & KeyBit);
    port_->Out32(address, value);
}

void SidetonePort::keyUpEverywhere()
{
    // The tone is silenced before the ports key up, since a throw from them would otherwise skip
    // this step.
    sidetone_->follow(false);
    port_->keyUpEverywhere();
}

std::int16_t SidetonePort::Inp32(std::int16_t address)
{
    return port_->Inp32(address);
}

std::unique_ptr<InputEdges> SidetonePort::watchInput(std::int16_t statusAddress, TimingPriority& threadPriority)
{
    return port_->watchInput(statusAddress, threadPriority);
}
