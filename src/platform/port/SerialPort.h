#pragma once

#include "platform/port/DeviceFailureReport.h"
#include "platform/port/KeyAndPttLines.h"
#include "platform/port/PortIo.h"
#include "platform/port/SerialDeviceCalls.h"
#include "platform/port/SerialWiring.h"

#include <memory>

// An interface on a serial device (a USB-serial adapter, say) standing in for the port at
// whatever base is chosen: Out32 sets the key line from bit 0 of the value and the PTT line,
// where the wiring has one, from bit 1; Inp32 reads the input line as bit 6 (64) and nothing
// else. Both lines are low from the moment the device opens until written otherwise, and again
// when it closes and on a crash signal.
class SerialPort : public PortIo {
public:
    // Opens the device; when it cannot be used, says why on the sink and throws RunTimeError.
    SerialPort(SerialWiring wiring, std::unique_ptr<SerialDeviceCalls> calls, LineSink sayOnStandardError);
    // Lowers the key and PTT lines, then closes the device.
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // A failed call (the adapter pulled, say) raises RunTimeError from its errno.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // The one key line and PTT line serve every address.
    void keyUpEverywhere() override;

private:
    // Closes what open left open, then raises the failure.
    [[noreturn]] void failToOpen(const QString& what, int errnoValue);
    // Raises or lowers one output line; a failure is said as "cannot <action> <device>".
    void setLine(int line, bool raised, const QString& action);
    // The key line and the PTT line, if any: lowered at open, at close and on a crash.
    int outputLines() const { return wiring_.keyLine | wiring_.pttLine; }

    SerialWiring wiring_;
    std::unique_ptr<SerialDeviceCalls> calls_;
    DeviceFailureReport report_;
    int fd_ = -1;
    KeyAndPttLines lines_;
};
