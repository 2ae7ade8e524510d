/*
 * Puts the PortIo interface over a GpioCalls object. The constructor opens the chip and requests
 * the key line, the optional PTT line and the input line, in that order; any failure is reported
 * with an errno-based hint and raised. Out32 and keyUpEverywhere go through KeyAndPttLines, which
 * calls back into setKey and setPtt. Inp32 and watchInput use the input line. Address arguments
 * are ignored.
 */
#include "platform/port/gpio/GpioPort.h"

#include "platform/port/gpio/GpioInputEdges.h"

#include <QFile>
#include <cerrno>
#include <utility>

namespace {

constexpr std::int16_t MarkBit = 64;

// Appends a hint matched to the errno. Only the open, request and watch failures use it; setting
// or reading a line is reported without one.
QString adviceFor(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        return QStringLiteral(" — add your user to the gpio group "
                              "(sudo usermod -aG gpio $USER, then log in again), or run as root");
    case ENOENT:
        return QStringLiteral(" — gpiodetect lists the chips there are");
    case EINVAL:
        return QStringLiteral(" — gpioinfo lists the lines the chip has");
    case EBUSY:
        return QStringLiteral(" — another program holds the line (gpioinfo names it)");
    default:
        return {};
    }
}

} // namespace

// lines_ is the last member built, after calls_ and report_, so its callbacks, which capture this,
// find both ready.
GpioPort::GpioPort(GpioWiring wiring, std::unique_ptr<GpioCalls> calls, LineSink sayOnStandardError)
    : wiring_(std::move(wiring)),
      calls_(std::move(calls)),
      say_(std::move(sayOnStandardError)),
      report_(say_),
      lines_(wiring_.pttLine.has_value(), [this](bool keyDown) { setKey(keyDown); },
             [this](bool pttOn) { setPtt(pttOn); })
{
    if (const int error = calls_->openChip(QFile::encodeName(wiring_.chip)))
        report_.raise(QStringLiteral("cannot open GPIO chip %1").arg(wiring_.chip), error, adviceFor(error));
    if (const int error = calls_->requestKeyLine(wiring_.keyLine, wiring_.keyActiveLow))
        failToDrive(wiring_.keyLine, error);
    if (wiring_.pttLine) {
        if (const int error = calls_->requestPttLine(*wiring_.pttLine, wiring_.pttActiveLow))
            failToDrive(*wiring_.pttLine, error);
    }
    if (const int error = calls_->requestInputLine(wiring_.inputLine, wiring_.inputActiveLow))
        report_.raise(QStringLiteral("cannot read %1").arg(lineName(wiring_.inputLine)), error, adviceFor(error));
}

GpioPort::~GpioPort()
{
    // A chip already gone has no line to lower.
    calls_->setKeyLine(false);
    // The results go unused: the destructor lowers the lines as best it can and raises nothing.
    if (wiring_.pttLine)
        calls_->setPttLine(false);
}

void GpioPort::Out32(std::int16_t, std::int16_t value)
{
    lines_.write(value);
}

void GpioPort::keyUpEverywhere()
{
    lines_.release();
}

void GpioPort::setKey(bool keyDown)
{
    if (const int error = calls_->setKeyLine(keyDown))
        report_.raise(QStringLiteral("cannot key %1").arg(lineName(wiring_.keyLine)), error);
}

void GpioPort::setPtt(bool pttOn)
{
    if (const int error = calls_->setPttLine(pttOn))
        report_.raise(QStringLiteral("cannot switch PTT on %1").arg(lineName(*wiring_.pttLine)), error);
}

std::int16_t GpioPort::Inp32(std::int16_t)
{
    bool mark = false;
    if (const int error = calls_->readInputLine(mark))
        report_.raise(QStringLiteral("cannot read %1").arg(lineName(wiring_.inputLine)), error);
    // Only bit 6 can be set: a mark reads as 64 and a space as 0.
    return mark ? MarkBit : 0;
}

std::unique_ptr<InputEdges> GpioPort::watchInput(std::int16_t, TimingPriority&)
{
    constexpr std::int64_t NanosecondsPerMicrosecond = 1000;
    const QString input = lineName(wiring_.inputLine);
    // The watch is requested before GpioInputEdges is built, so that object always takes over a
    // line already held for events.
    if (const int error = calls_->watchInputLine(wiring_.inputActiveLow))
        report_.raise(QStringLiteral("cannot watch %1").arg(input), error, adviceFor(error));
    // The microseconds are widened to 64 bits before scaling, so 1500 µs becomes 1500000 ns.
    return std::make_unique<GpioInputEdges>(*calls_, wiring_.inputActiveLow,
                                            std::int64_t(wiring_.debounceMicroseconds) * NanosecondsPerMicrosecond,
                                            say_, input);
}

void GpioPort::failToDrive(unsigned offset, int errnoValue)
{
    report_.raise(QStringLiteral("cannot drive %1").arg(lineName(offset)), errnoValue, adviceFor(errnoValue));
}

QString GpioPort::lineName(unsigned offset) const
{
    return QStringLiteral("GPIO line %1 of %2").arg(offset).arg(wiring_.chip);
}
