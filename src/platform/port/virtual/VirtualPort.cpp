/*
 * Emulates the interface unit in memory. Out32 keeps the last byte per address, may add the write
 * to a bounded record, may append it to a log, and tracks it for a crash-time key-up. Inp32
 * returns a written byte as it stands; any other address is a status read, computed from the
 * input. The input is either a timeline pulled change by change from VirtualInput and shifted onto
 * the monotonic clock at its first read, or the key line itself, whose D0 changes Out32 queues for
 * a KeyLineWatch. inputMutex_ guards the timeline state and that queue, so a watch on one thread
 * can run beside writes from another.
 */
#include "platform/port/virtual/VirtualPort.h"

#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Bit 6 of the status register: a status read returns this value alone for mark and 0 for space.
constexpr std::int16_t MarkBit = 64;

} // namespace

VirtualPort::VirtualPort(std::unique_ptr<VirtualInput> input, NanosecondClock clock, NanosecondSleep sleep)
    : input_(std::move(input)), clock_(std::move(clock)), sleep_(std::move(sleep))
{
}

VirtualPort::~VirtualPort()
{
    closeLog();
}

void VirtualPort::closeLog()
{
    // Each crash watch was handed logFd_, so all of them are dropped before that descriptor is
    // closed.
    for (const auto& [address, watch] : crashWatches_)
        forgetKeyLineOnCrash(watch);
    crashWatches_.clear();
    if (logFd_ >= 0)
        ::close(logFd_);
    logFd_ = -1;
}

void VirtualPort::Out32(std::int16_t address, std::int16_t value)
{
    // Only the low byte is stored: a value of 0x1FF is kept as 0xFF.
    const auto lowByte = static_cast<std::uint8_t>(value & 0xFF);
    // An address never written counts as 0, so a first write with D0 set counts as a key-line
    // change.
    const std::uint8_t before = dataRegisters_.count(address) ? dataRegisters_[address] : 0;
    dataRegisters_[address] = lowByte;
    const PortWrite write{clock_(), address, lowByte};
    // A limit of 0 keeps no record; otherwise the oldest entry is dropped when the deque is full,
    // so it never holds more than recordLimit_.
    if (recordLimit_ > 0) {
        if (writes_.size() >= recordLimit_)
            writes_.pop_front();
        writes_.push_back(write);
    }
    // Only a change of D0 is queued, only for the register a KeyLineWatch follows, and under the
    // lock its nextEdge waits on; notify_all wakes that wait.
    if ((before ^ lowByte) & KeyBit) {
        const std::lock_guard<PriorityInheritingMutex> lock(inputMutex_);
        if (address == keyLineWatched_) {
            keyLineChanges_.push_back({write.nanoseconds, (lowByte & KeyBit) != 0});
            keyLineChanged_.notify_all();
        }
    }
    // Without a log, the crash watches are not updated either.
    if (logFd_ < 0)
        return;
    appendToLog(write);
    // The first logged write at an address creates its crash watch with that byte; later writes
    // only update it.
    const auto watched = crashWatches_.find(address);
    if (watched != crashWatches_.end())
        updateKeyLineOnCrash(watched->second, lowByte);
    else
        crashWatches_[address] = watchKeyLineOnCrash(CrashKeyUpAction::LogLine, logFd_, address, lowByte);
}

void VirtualPort::keepLatestWrites(std::size_t count)
{
    recordLimit_ = count;
    // Trims at once to the new count; shrink_to_fit then asks the deque to release memory it no
    // longer needs.
    while (writes_.size() > count)
        writes_.pop_front();
    writes_.shrink_to_fit();
}

void VirtualPort::keyUpEverywhere()
{
    // Collects every address whose last byte has the key or PTT bit set, then sorts them, since
    // the map's own order is unspecified.
    std::vector<int> onAir;
    for (const auto& [address, byte] : dataRegisters_)
        if (byte & KeyAndPttBits)
            onAir.push_back(address);
    std::sort(onAir.begin(), onAir.end());
    // Each address is still keyed up when an earlier write throws; only the first error is
    // rethrown, once all have been tried.
    std::optional<RunTimeError> failure;
    for (const int address : onAir) {
        try {
            // Clears only the key and PTT bits and keeps the rest of the byte as it was last
            // written.
            Out32(static_cast<std::int16_t>(address),
                  static_cast<std::int16_t>(dataRegisters_[address] & ~KeyAndPttBits));
        } catch (const RunTimeError& error) {
            if (!failure)
                failure = error;
        }
    }
    if (failure)
        throw *failure;
}

std::int16_t VirtualPort::Inp32(std::int16_t address)
{
    const auto written = dataRegisters_.find(address);
    if (written != dataRegisters_.end())
        return written->second;
    // With loopback, a status read reports the D0 of the data register one address below. For
    // example, after Out32(0x378, 1), Inp32(0x379) returns 64.
    if (input_->followsKeyLine()) {
        const auto data = dataRegisters_.find(address - 1);
        return data != dataRegisters_.end() && (data->second & KeyBit) ? MarkBit : 0;
    }
    return inputLevelAt(clock_()) ? MarkBit : 0;
}

bool VirtualPort::inputLevelAt(std::int64_t now)
{
    const std::lock_guard<PriorityInheritingMutex> lock(inputMutex_);
    // The first read fixes the timeline's zero; every later change is offset by it.
    if (!inputStart_)
        inputStart_ = now;
    if (!comingChange_)
        fetchInputChange();
    // Applies every change whose time has passed, so a read after a long gap jumps straight to the
    // latest level.
    while (comingChange_ && comingChange_->nanoseconds <= now) {
        inputLevel_ = comingChange_->mark;
        fetchInputChange();
    }
    return inputLevel_;
}

std::optional<InputEdge> VirtualPort::takeInputChangeBy(std::int64_t deadline)
{
    const std::lock_guard<PriorityInheritingMutex> lock(inputMutex_);
    if (!comingChange_)
        fetchInputChange();
    while (comingChange_ && comingChange_->nanoseconds <= deadline) {
        const InputEdge change = *comingChange_;
        fetchInputChange();
        // A change that repeats the held level only marks time, so it is skipped and the loop
        // looks at the next one within the deadline.
        if (change.mark != inputLevel_) {
            inputLevel_ = change.mark;
            return change;
        }
    }
    return std::nullopt;
}

// An input that had no change to give may have one later (a script given more to play).
void VirtualPort::fetchInputChange()
{
    // Dereferences inputStart_, which inputLevelAt sets; TimelineWatch calls inputLevelAt in its
    // constructor, before any takeInputChangeBy.
    comingChange_ = input_->nextChange();
    if (comingChange_)
        comingChange_->nanoseconds += *inputStart_;
}

// The input's own timeline: each change is waited for until its time, and comes stamped with it.
class VirtualPort::TimelineWatch : public InputEdges {
public:
    // Reading the start level here also starts the timeline, if no earlier read has.
    explicit TimelineWatch(VirtualPort& port) : port_(port), startLevel_(port.inputLevelAt(port.clock_())) {}

    bool startLevel() const override { return startLevel_; }

    std::optional<InputEdge> nextEdge(std::int64_t deadline) override
    {
        const std::optional<InputEdge> change = port_.takeInputChangeBy(deadline);
        // Sleeps after the lock is released, until the change's own time or the deadline, so an
        // edge is never delivered before it happens.
        port_.sleep_(change ? change->nanoseconds : deadline);
        return change;
    }

private:
    VirtualPort& port_;
    bool startLevel_;
};

// The key line wired back: each write that changed D0, stamped when it was written.
class VirtualPort::KeyLineWatch : public InputEdges {
public:
    KeyLineWatch(VirtualPort& port, int dataRegister) : port_(port)
    {
        const auto data = port.dataRegisters_.find(dataRegister);
        // The start level is D0 as last written to that register, or space if it was never
        // written.
        startLevel_ = data != port.dataRegisters_.end() && (data->second & KeyBit);
        const std::lock_guard<PriorityInheritingMutex> lock(port_.inputMutex_);
        // Setting the watched register and clearing the queue under the lock means only writes
        // made after construction reach this watch.
        port_.keyLineWatched_ = dataRegister;
        port_.keyLineChanges_.clear();
    }
    ~KeyLineWatch() override
    {
        const std::lock_guard<PriorityInheritingMutex> lock(port_.inputMutex_);
        // Unhooks the register so that Out32 stops queuing changes.
        port_.keyLineWatched_ = -1;
    }
    KeyLineWatch(const KeyLineWatch&) = delete;
    KeyLineWatch& operator=(const KeyLineWatch&) = delete;

    bool startLevel() const override { return startLevel_; }

    std::optional<InputEdge> nextEdge(std::int64_t deadline) override
    {
        std::unique_lock<PriorityInheritingMutex> lock(port_.inputMutex_);
        // Returns at once when a change is already queued; if none arrives by the deadline, it
        // returns nothing.
        if (!port_.keyLineChanged_.waitUntil(lock, deadline, [this] { return !port_.keyLineChanges_.empty(); }))
            return std::nullopt;
        const InputEdge change = port_.keyLineChanges_.front();
        port_.keyLineChanges_.pop_front();
        return change;
    }

private:
    VirtualPort& port_;
    bool startLevel_ = false;
};

std::unique_ptr<InputEdges> VirtualPort::watchInput(std::int16_t statusAddress, TimingPriority&)
{
    // The data register whose D0 is followed sits one address below the status address.
    if (input_->followsKeyLine())
        return std::make_unique<KeyLineWatch>(*this, statusAddress - 1);
    return std::make_unique<TimelineWatch>(*this);
}

void VirtualPort::logTo(const QString& path)
{
    // O_APPEND keeps each line at the file's end; O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno; // before the message allocates
        fail(QStringLiteral("cannot open the port log %1").arg(path), error);
    }
    // The old log is closed only after the new one has opened, so a failed open leaves the
    // previous log in use.
    closeLog();
    logFd_ = fd;
    logPath_ = path;
}

void VirtualPort::appendToLog(const PortWrite& write)
{
    // One line per write: for example, a write of 3 to address 888 at 1500 ns gives "1500 888
    // 3\n".
    const QByteArray line = QByteArray::number(static_cast<qint64>(write.nanoseconds)) + ' '
        + QByteArray::number(write.address) + ' ' + QByteArray::number(write.value) + '\n';
    qsizetype done = 0;
    // write may take only part of the line or be interrupted by a signal, so the loop resumes from
    // done until the whole line is out.
    while (done < line.size()) {
        const ssize_t written = ::write(logFd_, line.constData() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            const int error = errno;
            fail(QStringLiteral("cannot write the port log %1").arg(logPath_), error);
        }
        done += written;
    }
}

void VirtualPort::fail(const QString& what, int errnoValue)
{
    // The message is saved before the throw, so lastFailure() can explain the error the caller
    // catches.
    lastFailure_ = what + QStringLiteral(": ") + qt_error_string(errnoValue);
    throw RunTimeError::fromErrno(errnoValue);
}
