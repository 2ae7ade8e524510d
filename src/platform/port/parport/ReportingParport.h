#pragma once

#include "platform/runtime/LineSink.h"
#include "platform/port/parport/ParportPort.h"

#include <memory>

// The real port, saying why a call failed before the failure goes on to the caller.
// A reason is said again only when it changes, so a repeated failure stays one line.
class ReportingParport : public PortIo {
public:
    ReportingParport(std::unique_ptr<ParportPort> port, LineSink sayOnStandardError);

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    void keyUpEverywhere() override;
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    void report();

    std::unique_ptr<ParportPort> port_;
    LineSink say_;
    QString lastSaid_;
};
