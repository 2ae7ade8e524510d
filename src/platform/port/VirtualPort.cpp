/*
 * Emulates the port in memory: Out32 keeps each address's last low byte and a bounded, timestamped
 * record, and once logTo has opened a file also appends a line per write and keeps one crash
 * key-up watch per address current. Inp32 reads back a written address or asks the VirtualInput
 * about the address below. closeLog, run by logTo and the destructor, ends both.
 */
#include "platform/port/VirtualPort.h"

#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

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
    // Watches go first so the crash handler never writes to a closed or reused descriptor.
    for (const auto& [address, watch] : crashWatches_)
        forgetKeyLineOnCrash(watch);
    crashWatches_.clear();
    if (logFd_ >= 0)
        ::close(logFd_);
    logFd_ = -1;
}

void VirtualPort::Out32(std::int16_t address, std::int16_t value)
{
    const auto lowByte = static_cast<std::uint8_t>(value & 0xFF);
    dataRegisters_[address] = lowByte;
    // Dropping the oldest first keeps the record at RecordLimit entries at most.
    if (writes_.size() == RecordLimit)
        writes_.pop_front();
    writes_.push_back({clock_(), address, lowByte});
    if (logFd_ < 0)
        return;
    appendToLog(writes_.back());
    const auto watched = crashWatches_.find(address);
    if (watched != crashWatches_.end())
        updateKeyLineOnCrash(watched->second, lowByte);
    else
        crashWatches_[address] = watchKeyLineOnCrash(CrashKeyUpAction::LogLine, logFd_, address, lowByte);
}

void VirtualPort::keyUpEverywhere()
{
    std::vector<int> onAir;
    for (const auto& [address, byte] : dataRegisters_)
        if (byte & KeyAndPttBits)
            onAir.push_back(address);
    // Sorted because the map's order is unspecified; going on past a failure keys up the other
    // addresses before the first error is rethrown.
    std::sort(onAir.begin(), onAir.end());
    std::optional<RunTimeError> failure;
    for (const int address : onAir) {
        try {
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
    // Example: with only 10 written, a read of 11 passes 10's byte to the input and returns 64 on
    // a mark; with nothing written below, the input sees 0.
    const auto data = dataRegisters_.find(address - 1);
    const std::uint8_t dataRegister = data == dataRegisters_.end() ? 0 : data->second;
    return input_->readMark(dataRegister) ? MarkBit : 0;
}

void VirtualPort::logTo(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno; // before the message allocates
        fail(QStringLiteral("cannot open the port log %1").arg(path), error);
    }
    // The old log closes only after the new file opened, so a failed open leaves logging as it
    // was.
    closeLog();
    logFd_ = fd;
    logPath_ = path;
}

void VirtualPort::appendToLog(const PortWrite& write)
{
    const QByteArray line = QByteArray::number(static_cast<qint64>(write.nanoseconds)) + ' '
        + QByteArray::number(write.address) + ' ' + QByteArray::number(write.value) + '\n';
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(logFd_, line.constData() + done, line.size() - done);
        // An interrupted write is retried, and a short one goes on from where it stopped.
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
    lastFailure_ = what + QStringLiteral(": ") + qt_error_string(errnoValue);
    throw RunTimeError::fromErrno(errnoValue);
}
