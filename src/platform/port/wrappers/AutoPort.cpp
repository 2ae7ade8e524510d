/*
 * Routes each port call either to the real parallel port or to an in-memory virtual unit, choosing
 * per base address at the first call there. A call that succeeds on the real port pins that base
 * to it. A call that throws RunTimeError pins the base to the virtual unit, after saying why.
 * Reads and watches name a status address, so they are routed by the data register below it.
 */
#include "platform/port/wrappers/AutoPort.h"

#include "platform/port/parport/ParportPort.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"

#include <utility>

namespace {

// Nothing reads the stand-in's record of writes, so it keeps none.
std::unique_ptr<PortIo> unrecordedVirtualPort()
{
    // Its input stays at space, and keepLatestWrites(0) means it keeps no record of writes.
    auto port = std::make_unique<VirtualPort>(std::make_unique<SpaceInput>());
    port->keepLatestWrites(0);
    return port;
}

} // namespace

AutoPort::AutoPort(QString root, LineSink sayOnStandardError)
    : say_(std::move(sayOnStandardError)),
      real_(std::make_unique<ParportPort>(std::move(root))),
      virtual_(unrecordedVirtualPort())
{
}

AutoPort::~AutoPort() = default;

void AutoPort::Out32(std::int16_t address, std::int16_t value)
{
    call(address, [&](PortIo& port) { port.Out32(address, value); });
}

std::int16_t AutoPort::Inp32(std::int16_t address)
{
    std::int16_t value = 0;
    // A read of a data register already in use stays with its port; otherwise it is a status read.
    const int base = chosen_.count(address) ? address : address - 1;
    call(base, [&](PortIo& port) { value = port.Inp32(address); });
    return value;
}

std::unique_ptr<InputEdges> AutoPort::watchInput(std::int16_t statusAddress, TimingPriority& threadPriority)
{
    std::unique_ptr<InputEdges> edges;
    call(statusAddress - 1, [&](PortIo& port) { edges = port.watchInput(statusAddress, threadPriority); });
    return edges;
}

void AutoPort::keyUpEverywhere()
{
    // The virtual unit keys up even when the real ports fail, and the real failure is then
    // rethrown.
    try {
        real_->keyUpEverywhere();
    } catch (const RunTimeError&) {
        virtual_->keyUpEverywhere();
        throw;
    }
    virtual_->keyUpEverywhere();
}

void AutoPort::call(int base, const std::function<void(PortIo&)>& portCall)
{
    const auto known = chosen_.find(base);
    if (known != chosen_.end()) {
        portCall(*known->second);
        return;
    }
    try {
        // Only a real call that succeeds pins the base to the real port. After a failure the
        // message is said once, because the base is then pinned to the virtual unit and later
        // calls skip this attempt.
        portCall(*real_);
        chosen_[base] = real_.get();
        return;
    } catch (const RunTimeError&) {
        say_(QStringLiteral("velkor: %1; using the virtual interface unit "
                            "(VELKOR_PORT=parport insists on the real port)")
                 .arg(real_->lastFailure()));
    }
    chosen_[base] = virtual_.get();
    portCall(*virtual_);
}
