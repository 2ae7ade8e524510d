#pragma once

#include "platform/port/DeviceFailureReport.h"
#include "platform/port/GpioCalls.h"
#include "platform/port/GpioWiring.h"
#include "platform/port/PortIo.h"

#include <memory>

// An interface on GPIO pins standing in for the port at whatever base is chosen: Out32 drives
// the key line from bit 0 of the value; Inp32 reads the input line as bit 6 (64) and nothing
// else. The key line is requested at its inactive level, so it never keys down at start-up.
class GpioPort : public PortIo {
public:
    // Opens the chip and requests both lines; when it cannot, says why on the sink and
    // throws RunTimeError.
    GpioPort(GpioWiring wiring, std::unique_ptr<GpioCalls> calls, LineSink sayOnStandardError);
    // Leaves the key line inactive before the lines are released.
    ~GpioPort() override;
    GpioPort(const GpioPort&) = delete;
    GpioPort& operator=(const GpioPort&) = delete;

    // A failed call raises RunTimeError from its errno.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // The one key line serves every address.
    void keyUpEverywhere() override;

private:
    QString lineName(unsigned offset) const;

    GpioWiring wiring_;
    std::unique_ptr<GpioCalls> calls_;
    DeviceFailureReport report_;
    bool keyDown_ = false;
};
