#pragma once

#include "platform/runtime/LineSink.h"
#include "platform/port/common/PortIo.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class ParportPort;

// For each base address, the real port when the kernel has one there and it opens; otherwise
// the virtual unit, which is said once for that base. A port choice that moves to another
// base is decided afresh at its first call.
class AutoPort : public PortIo {
public:
    AutoPort(QString root, LineSink sayOnStandardError);
    ~AutoPort() override;

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // On the real ports and on the virtual unit alike.
    void keyUpEverywhere() override;
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    // The port serving a base, deciding it with the first call made there.
    void call(int base, const std::function<void(PortIo&)>& portCall);

    LineSink say_;
    std::unique_ptr<ParportPort> real_;
    std::unique_ptr<PortIo> virtual_;
    std::map<int, PortIo*> chosen_;
};
