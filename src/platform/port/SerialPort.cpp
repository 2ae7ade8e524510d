/*
 * Drives a keying interface through a serial device's modem lines, all via SerialDeviceCalls: the
 * constructor opens and readies the device in a fixed order, Out32 sets the key line from bit 0,
 * Inp32 maps the input line to bit 6, and the destructor undoes the setup. Failures go through the
 * report, which throws.
 */
#include "platform/port/SerialPort.h"

#include <QFile>
#include <cerrno>
#include <utility>

namespace {

constexpr std::int16_t MarkBit = 64;

// A hint added after the system's words, only for errnos a user can act on; any other errno gets
// none.
QString adviceFor(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        return QStringLiteral(" — add your user to the dialout group "
                              "(sudo usermod -aG dialout $USER, then log in again)");
    case ENOENT:
        return QStringLiteral(" — is the adapter plugged in? (ls /dev/ttyUSB* /dev/ttyACM*)");
    case ENOTTY:
        return QStringLiteral(" — it is not a serial device");
    default:
        return {};
    }
}

} // namespace

SerialPort::SerialPort(SerialWiring wiring, std::unique_ptr<SerialDeviceCalls> calls, LineSink sayOnStandardError)
    : wiring_(std::move(wiring)), calls_(std::move(calls)), report_(std::move(sayOnStandardError))
{
    // No descriptor exists yet on this failure, so it raises directly instead of through
    // failToOpen, which would close one.
    if (const int error = calls_->open(QFile::encodeName(wiring_.devicePath), fd_))
        report_.raise(QStringLiteral("cannot open %1").arg(wiring_.devicePath), error, adviceFor(error));
    // The driver may raise the lines as it opens; the key line comes down before anything else.
    if (const int error = calls_->lowerLines(fd_, wiring_.keyLine))
        failToOpen(QStringLiteral("cannot key up %1").arg(wiring_.devicePath), error);
    if (const int error = calls_->dropLinesAtClose(fd_))
        failToOpen(QStringLiteral("cannot set up %1").arg(wiring_.devicePath), error);
    // Registered last, so a constructor that throws leaves no crash entry behind.
    calls_->lowerLinesOnCrash(fd_, wiring_.keyLine);
}

SerialPort::~SerialPort()
{
    calls_->lowerLines(fd_, wiring_.keyLine); // a device already gone has no line to lower
    // Forgotten before the close, so a crash signal never acts on a descriptor number already
    // released.
    calls_->forgetLinesOnCrash();
    calls_->close(fd_);
}

void SerialPort::Out32(std::int16_t, std::int16_t value)
{
    const bool keyDown = value & 1;
    const int error = keyDown ? calls_->raiseLines(fd_, wiring_.keyLine) : calls_->lowerLines(fd_, wiring_.keyLine);
    if (error)
        report_.raise(QStringLiteral("cannot key %1").arg(wiring_.devicePath), error);
    // Updated only after the call succeeded, so keyUpEverywhere still writes when a raise or lower
    // failed.
    keyDown_ = keyDown;
}

void SerialPort::keyUpEverywhere()
{
    if (keyDown_)
        Out32(0, 0);
}

std::int16_t SerialPort::Inp32(std::int16_t)
{
    int lines = 0;
    if (const int error = calls_->readLines(fd_, lines))
        report_.raise(QStringLiteral("cannot read %1").arg(wiring_.devicePath), error);
    // Only the wired input line counts; any other line being up reads as 0.
    return (lines & wiring_.inputLine) ? MarkBit : 0;
}

void SerialPort::failToOpen(const QString& what, int errnoValue)
{
    calls_->close(fd_);
    report_.raise(what, errnoValue, adviceFor(errnoValue));
}
