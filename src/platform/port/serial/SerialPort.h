#pragma once

#include "platform/port/common/DeviceFailureReport.h"
#include "platform/port/common/KeyAndPttLines.h"
#include "platform/port/common/PortIo.h"
#include "platform/port/common/PortTime.h"
#include "platform/port/serial/SerialDeviceCalls.h"
#include "platform/port/serial/SerialInputLine.h"
#include "platform/port/serial/SerialWiring.h"

#include <memory>

// An interface on a serial device (a USB-serial adapter, say) standing in for the port at
// whatever base is chosen: Out32 sets the key line from bit 0 of the value and the PTT line,
// where the wiring has one, from bit 1; Inp32 reads the input line as bit 6 (64) and nothing
// else; watchInput follows that line on a thread of its own. Both lines are low from the moment
// the device opens until written otherwise, and again when it closes and on a crash signal.
class SerialPort : public PortIo {
public:
    // Opens the device; when it cannot be used, says why on the sink and throws RunTimeError.
    // A watch of the input stamps on the clock and, where the driver cannot wait for a change,
    // sleeps with sleep between reads.
    SerialPort(SerialWiring wiring, std::unique_ptr<SerialDeviceCalls> calls, LineSink sayOnStandardError,
               NanosecondClock clock = steadyNanoseconds, NanosecondSleep sleep = sleepUntilSteady);
    // Lowers the key and PTT lines, then closes the device.
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // A failed call (the adapter pulled, say) raises RunTimeError from its errno.
    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // The one key line and PTT line serve every address.
    void keyUpEverywhere() override;
    // The port outlives the watch. A device that cannot report changes of the line is said
    // once, at the first watch that finds it.
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

private:
    // Closes what open left open, then raises the failure.
    [[noreturn]] void failToOpen(const QString& what, int errnoValue);
    // Raises or lowers one output line; a failure is said as "cannot <action> <device>".
    void setLine(int line, bool raised, const QString& action);
    // The key line and the PTT line, if any: lowered at open, at close and on a crash.
    int outputLines() const { return wiring_.keyLine | wiring_.pttLine; }

    SerialWiring wiring_;
    SerialInputLine input_;
    std::unique_ptr<SerialDeviceCalls> calls_;
    LineSink say_;
    DeviceFailureReport report_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    bool saidPolling_ = false;
    int fd_ = -1;
    KeyAndPttLines lines_;
};
