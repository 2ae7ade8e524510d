/*
 * Drives one serial device's key and PTT output lines and reads its input line, turning port-style
 * reads and writes into modem-line calls. The constructor opens the device, lowers the output
 * lines, then arranges for them to be lowered at close and on a crash. A failure after the open
 * closes the descriptor before raising. Out32 and keyUpEverywhere go through KeyAndPttLines, whose
 * callbacks reach setLine. watchInput hands the same descriptor and calls to a SerialInputWatch.
 */
#include "platform/port/serial/SerialPort.h"

#include "platform/port/serial/SerialInputWatch.h"

#include <QFile>
#include <cerrno>
#include <utility>

namespace {

constexpr std::int16_t MarkBit = 64;

// Adds a hint only for errors the user can act on: permissions, a missing device, or a file that
// is not a serial device.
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

// input_ is built from wiring_.inputLine, so it relies on wiring_ being declared and initialised
// first. lines_ is told there is a PTT line only when pttLine is nonzero.
SerialPort::SerialPort(SerialWiring wiring, std::unique_ptr<SerialDeviceCalls> calls, LineSink sayOnStandardError,
                       NanosecondClock clock, NanosecondSleep sleep)
    : wiring_(std::move(wiring)),
      input_{wiring_.inputLine},
      calls_(std::move(calls)),
      say_(std::move(sayOnStandardError)),
      report_(say_),
      clock_(std::move(clock)),
      sleep_(std::move(sleep)),
      lines_(wiring_.pttLine != 0,
             [this](bool keyDown) { setLine(wiring_.keyLine, keyDown, QStringLiteral("key")); },
             [this](bool pttOn) { setLine(wiring_.pttLine, pttOn, QStringLiteral("switch PTT on")); })
{
    // A failed open raises directly, since there is nothing yet to close; later failures go
    // through failToOpen.
    if (const int error = calls_->open(QFile::encodeName(wiring_.devicePath), fd_))
        report_.raise(QStringLiteral("cannot open %1").arg(wiring_.devicePath), error, adviceFor(error));
    // The driver raises both output lines as it opens; the key and PTT lines come down before
    // anything else.
    if (const int error = calls_->lowerLines(fd_, outputLines()))
        failToOpen(QStringLiteral("cannot key up %1").arg(wiring_.devicePath), error);
    if (const int error = calls_->dropLinesAtClose(fd_))
        failToOpen(QStringLiteral("cannot set up %1").arg(wiring_.devicePath), error);
    calls_->lowerLinesOnCrash(fd_, outputLines());
}

SerialPort::~SerialPort()
{
    calls_->lowerLines(fd_, outputLines()); // a device already gone has no line to lower
    // The crash-time lowering is withdrawn before the descriptor is closed, the reverse of the
    // order the constructor set it up in.
    calls_->forgetLinesOnCrash();
    calls_->close(fd_);
}

void SerialPort::Out32(std::int16_t, std::int16_t value)
{
    lines_.write(value);
}

void SerialPort::keyUpEverywhere()
{
    lines_.release();
}

void SerialPort::setLine(int line, bool raised, const QString& action)
{
    const int error = raised ? calls_->raiseLines(fd_, line) : calls_->lowerLines(fd_, line);
    if (error)
        report_.raise(QStringLiteral("cannot %1 %2").arg(action, wiring_.devicePath), error);
}

std::int16_t SerialPort::Inp32(std::int16_t)
{
    int lines = 0;
    if (const int error = calls_->readLines(fd_, lines))
        report_.raise(QStringLiteral("cannot read %1").arg(wiring_.devicePath), error);
    // Only bit 6 is ever set: a mark reads as 64 and a space as 0, whatever the address.
    return input_.markIn(lines) ? MarkBit : 0;
}

std::unique_ptr<InputEdges> SerialPort::watchInput(std::int16_t, TimingPriority& threadPriority)
{
    // saidPolling_ belongs to the port, so the polling notice is said at most once across all
    // watches. std::exchange sets the flag and returns its old value.
    LineSink sayPollingOnce = [this](const QString& line) {
        if (!std::exchange(saidPolling_, true))
            say_(line);
    };
    return std::make_unique<SerialInputWatch>(WatchedSerialDevice{*calls_, fd_, wiring_.devicePath, input_},
                                              threadPriority, say_, std::move(sayPollingOnce), clock_, sleep_);
}

void SerialPort::failToOpen(const QString& what, int errnoValue)
{
    calls_->close(fd_);
    report_.raise(what, errnoValue, adviceFor(errnoValue));
}
