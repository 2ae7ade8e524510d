/*
 * Implements ParportPort. deviceAt finds the node for a base address, opens and claims it once and
 * keeps it in devices_, so later calls at that base reuse it. Writes go through ClaimedDevice,
 * which records the last byte and renews the crash write. Reads and the nAck watch use the device
 * one below the status address. Each failure with an errno passes through fail, which stores a
 * readable reason before throwing.
 */
#include "platform/port/parport/ParportPort.h"

#include "platform/port/parport/LinuxParportCalls.h"
#include "platform/port/parport/ParportInputEdges.h"
#include "platform/port/parport/ParportIrq.h"
#include "platform/port/parport/ParportLookup.h"

#include <QFile>
#include <cerrno>
#include <optional>
#include <utility>

namespace {

// Permission errors get advice about the lp group and ENOENT about loading ppdev; any other errno
// gets no advice.
QString adviceFor(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        return QStringLiteral(" — add your user to the lp group "
                              "(sudo usermod -aG lp $USER, then log in again)");
    case ENOENT:
        return QStringLiteral(" — load the ppdev module (sudo modprobe ppdev)");
    default:
        return {};
    }
}

} // namespace

// An open ppdev node, claimed for this process until it is destroyed. From its first write,
// a crash signal writes its data register again with D0 and D1 clear.
class ParportPort::ClaimedDevice {
public:
    ClaimedDevice(ParportDeviceCalls& calls, int fd, QString path)
        : calls_(calls), fd_(fd), path_(std::move(path))
    {
    }
    // The crash write is forgotten before the descriptor is released and closed, so the watch does
    // not outlive it.
    ~ClaimedDevice()
    {
        calls_.forgetDataOnCrash(fd_);
        calls_.release(fd_);
        calls_.close(fd_);
    }
    ClaimedDevice(const ClaimedDevice&) = delete;
    ClaimedDevice& operator=(const ClaimedDevice&) = delete;

    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    // The data byte last written, if any was.
    const std::optional<unsigned char>& written() const { return written_; }

    // Returns 0 or the errno of the failure.
    int writeData(unsigned char byte)
    {
        // The crash write and written_ change only after a write that succeeded, so both keep the
        // byte last written successfully.
        if (const int error = calls_.writeData(fd_, byte))
            return error;
        calls_.writeDataOnCrash(fd_, byte);
        written_ = byte;
        return 0;
    }
    int readStatus(unsigned char& status) { return calls_.readStatus(fd_, status); }

private:
    ParportDeviceCalls& calls_;
    int fd_;
    QString path_;
    std::optional<unsigned char> written_;
};

ParportPort::ParportPort(QString root) : ParportPort(std::move(root), std::make_unique<LinuxParportCalls>()) {}

ParportPort::ParportPort(QString root, std::unique_ptr<ParportDeviceCalls> calls, NanosecondClock clock,
                         NanosecondSleep sleep)
    : root_(std::move(root)), calls_(std::move(calls)), clock_(std::move(clock)), sleep_(std::move(sleep))
{
}

ParportPort::~ParportPort() = default;

void ParportPort::Out32(std::int16_t address, std::int16_t value)
{
    ClaimedDevice& device = deviceAt(address);
    // Only the low byte of value reaches the register; for example, 0x1FF writes 0xFF.
    if (const int error = device.writeData(static_cast<unsigned char>(value & 0xFF)))
        fail(QStringLiteral("cannot write to %1").arg(device.path()), error);
}

void ParportPort::keyUpEverywhere()
{
    std::optional<std::pair<QString, int>> firstFailure;
    for (const auto& [base, device] : devices_) {
        const std::optional<unsigned char>& written = device->written();
        if (!written || !(*written & KeyAndPttBits))
            continue;
        const int error = device->writeData(static_cast<unsigned char>(*written & ~KeyAndPttBits));
        // Every port is tried even after one fails; only the first failure is raised, once the
        // loop is done.
        if (error && !firstFailure)
            firstFailure.emplace(QStringLiteral("cannot write to %1").arg(device->path()), error);
    }
    if (firstFailure)
        fail(firstFailure->first, firstFailure->second);
}

std::int16_t ParportPort::Inp32(std::int16_t address)
{
    // The status register sits one above the base, so address 0x379 is served by the port at base
    // 0x378.
    ClaimedDevice& device = deviceAt(address - 1);
    unsigned char status = 0;
    if (const int error = device.readStatus(status))
        fail(QStringLiteral("cannot read from %1").arg(device.path()), error);
    return status;
}

std::unique_ptr<InputEdges> ParportPort::watchInput(std::int16_t statusAddress, TimingPriority& threadPriority)
{
    ClaimedDevice& device = deviceAt(statusAddress - 1);
    unsigned char status = 0;
    if (const int error = device.readStatus(status))
        fail(QStringLiteral("cannot read from %1").arg(device.path()), error);
    // The watch starts from the level just read and shares calls_ and this descriptor, which stays
    // claimed until the port is destroyed.
    return std::make_unique<ParportInputEdges>(
        ParportInputEdges::Device{*calls_, device.fd(), parportHasIrq(root_, device.path())},
        ParportInputEdges::markIn(status), threadPriority, clock_, sleep_);
}

ParportPort::ClaimedDevice& ParportPort::deviceAt(int base)
{
    const auto open = devices_.find(base);
    if (open != devices_.end())
        return *open->second;

    const std::optional<QString> path = parportDeviceForBase(root_, base);
    if (!path) {
        lastFailure_ = QStringLiteral("no parallel port at address %1 (%2h): the kernel lists none")
                           .arg(base)
                           .arg(QString::number(base, 16).toUpper());
        // No errno applies here, so lastFailure_ is set directly and an error number is thrown
        // without going through fail.
        throw RunTimeError::withNumber(ErrorNumber::DeviceUnavailable);
    }
    int fd = -1;
    if (const int error = calls_->open(QFile::encodeName(*path), fd))
        fail(QStringLiteral("cannot open %1").arg(*path), error);
    // A failed claim closes the descriptor here, since no ClaimedDevice exists yet to close it.
    if (const int error = calls_->claim(fd)) {
        calls_->close(fd);
        fail(QStringLiteral("cannot claim %1").arg(*path), error);
    }
    // The device enters devices_ only after open and claim both succeed, so a failure leaves no
    // entry and the next call tries again.
    auto& device = devices_[base];
    device = std::make_unique<ClaimedDevice>(*calls_, fd, *path);
    return *device;
}

void ParportPort::fail(const QString& what, int errnoValue)
{
    lastFailure_ = what + QStringLiteral(": ") + qt_error_string(errnoValue) + adviceFor(errnoValue);
    throw RunTimeError::fromErrno(errnoValue);
}
