#pragma once

#include "platform/port/common/CrashKeyUp.h"
#include "platform/port/common/PortIo.h"
#include "platform/port/common/PortTime.h"
#include "platform/port/virtual/VirtualInput.h"

#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/PriorityInheritingMutex.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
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
// Watched, the input gives each change at its time on the input's own timeline, waiting for it
// through the sleep given; an input that follows the key line gives each write that changed D0.
// The input's state is guarded, so that a watch may be used beside a thread that writes.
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
    std::unique_ptr<InputEdges> watchInput(std::int16_t statusAddress, TimingPriority& threadPriority) override;

    // Appends every later write to the file as "<ns> <address> <value>", one line each,
    // written straight through so that `tail -f` follows it. Throws RunTimeError from errno.
    // A crash signal appends a line with D0 and D1 clear for each address whose last logged
    // write keyed down or put PTT on.
    void logTo(const QString& path);
    // Why the log could not be opened or written, in the operating system's words.
    const QString& lastFailure() const { return lastFailure_; }

    // The latest writes, oldest first: at most RecordLimit unless set otherwise.
    const std::deque<PortWrite>& writes() const { return writes_; }
    // Keeps only the latest count of writes from now on (0: none). The program keeps none, its
    // log file being the record, so that hours of keying do not grow its memory.
    void keepLatestWrites(std::size_t count);

private:
    class TimelineWatch;
    class KeyLineWatch;

    // The input's level at the time, its timeline started at the first call.
    bool inputLevelAt(std::int64_t now);
    // The input's next change, when it comes by the deadline, taken off its timeline.
    std::optional<InputEdge> takeInputChangeBy(std::int64_t deadline);
    // The next change of the timeline, in the monotonic clock's time; the lock is held.
    void fetchInputChange();
    void appendToLog(const PortWrite& write);
    void closeLog();
    [[noreturn]] void fail(const QString& what, int errnoValue);

    std::unique_ptr<VirtualInput> input_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    // Taken by the keying thread's writes while a watch of the key line waits on it.
    PriorityInheritingMutex inputMutex_;
    std::optional<std::int64_t> inputStart_;
    bool inputLevel_ = false;
    std::optional<InputEdge> comingChange_;
    // The changes of D0 for a watch of an input that follows the key line.
    PriorityInheritingCondition keyLineChanged_;
    std::deque<InputEdge> keyLineChanges_;
    int keyLineWatched_ = -1; // the data register followed; -1 when none
    std::unordered_map<int, std::uint8_t> dataRegisters_;
    std::deque<PortWrite> writes_;
    std::size_t recordLimit_ = RecordLimit;
    int logFd_ = -1;
    std::unordered_map<int, CrashKeyUpWatch> crashWatches_; // per address logged
    QString logPath_;
    QString lastFailure_;
};
