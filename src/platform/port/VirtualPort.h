#pragma once

#include "platform/port/CrashKeyUp.h"
#include "platform/port/PortIo.h"
#include "platform/port/PortTime.h"
#include "platform/port/VirtualInput.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

// One write to the virtual port, as recorded.
struct PortWrite {
    std::int64_t nanoseconds; // monotonic time of the write
    int address;
    int value; // the low byte written
};

// The virtual interface unit, used where no port hardware is present.
// A written address reads back its last byte; any other address reads as the status
// register of the port whose data register is just below it: bit 6 set for a mark.
class VirtualPort : public PortIo {
public:
    // The record keeps only the latest writes so that a long run stays bounded.
    static constexpr std::size_t RecordLimit = 100000;

    explicit VirtualPort(std::unique_ptr<VirtualInput> input, NanosecondClock clock = steadyNanoseconds,
                         NanosecondSleep sleep = sleepUntilSteady);
    ~VirtualPort() override;
    VirtualPort(const VirtualPort&) = delete;
    VirtualPort& operator=(const VirtualPort&) = delete;

    void Out32(std::int16_t address, std::int16_t value) override;
    std::int16_t Inp32(std::int16_t address) override;
    // Addresses in increasing order.
    void keyUpEverywhere() override;

    // Appends every later write to the file as "<ns> <address> <value>", one line each,
    // written straight through so that `tail -f` follows it. Throws RunTimeError from errno.
    // A crash signal appends a line with D0 and D1 clear for each address whose last logged
    // write keyed down or put PTT on.
    void logTo(const QString& path);
    // Why the log could not be opened or written, in the operating system's words.
    const QString& lastFailure() const { return lastFailure_; }

    // The latest writes, oldest first.
    const std::deque<PortWrite>& writes() const { return writes_; }

private:
    void appendToLog(const PortWrite& write);
    void closeLog();
    [[noreturn]] void fail(const QString& what, int errnoValue);

    std::unique_ptr<VirtualInput> input_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    std::unordered_map<int, std::uint8_t> dataRegisters_;
    std::deque<PortWrite> writes_;
    int logFd_ = -1;
    std::unordered_map<int, CrashKeyUpWatch> crashWatches_; // per address logged
    QString logPath_;
    QString lastFailure_;
};
