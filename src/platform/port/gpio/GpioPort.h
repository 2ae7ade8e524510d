#pragma once

#include "platform/port/common/DeviceFailureReport.h"
#include "platform/port/gpio/GpioCalls.h"
#include "platform/port/gpio/GpioWiring.h"
#include "platform/port/common/KeyAndPttLines.h"
#include "platform/port/common/PortIo.h"

#include <memory>

// An interface on GPIO pins standing in for the port at whatever base is chosen: Out32 drives
// the key line from bit 0 of the value and the PTT line, where the wiring has one, from bit 1;
// Inp32 reads the input line as bit 6 (64) and nothing else. The output lines are requested at
// their inactive level, so neither keys nor switches PTT on at start-up.
class GpioPort : public PortIo {
public:
    // Opens the chip and requests the lines; when it cannot, says why on the sink and throws
    // RunTimeError.
    GpioPort(GpioWiring wiring, std::unique_ptr<GpioCalls> calls, LineSink sayOnStandardError);
    // Leaves the output lines inactive before they are released.
    ~GpioPort() override;
    GpioPort(const GpioPort&) = delete;
    GpioPort& operator=(const GpioPort&) = delete;

    // A failed call raises RunTimeError from its errno.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // The one key line and PTT line serve every address.
    void keyUpEverywhere() override;
    // Holds the input line for the kernel's stamped events while the watch lives, debounced as
    // the wiring says; Inp32 goes on reading it. One watch at a time, ending before the port.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    QString lineName(unsigned offset) const;
    // Each raises RunTimeError, said on the sink, when the line cannot be set.
    void setKey(bool keyDown);
    void setPtt(bool pttOn);
    // Says that the output line cannot be requested, and why, then raises the error.
    [[noreturn]] void failToDrive(unsigned offset, int errnoValue);

    GpioWiring wiring_;
    std::unique_ptr<GpioCalls> calls_;
    LineSink say_;
    DeviceFailureReport report_;
    KeyAndPttLines lines_;
};
