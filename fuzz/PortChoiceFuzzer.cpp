// The VELKOR_PORT and VELKOR_SIDETONE texts, taken as UTF-8 as the environment gives them. No
// device is opened: the serial and GPIO wirings are fuzzed through their parsers, whose result
// must write back as a text that reads the same; a whole choice goes through selectPort only
// where it opens nothing (a virtual unit with no file to play or log, or a text that is refused).
// A refused choice is said in one line and gives a port whose every call fails; a sidetone that
// cannot sound leaves the port as it was.

#include "FuzzCheck.h"
#include "platform/port/gpio/GpioWiring.h"
#include "platform/port/PortSelection.h"
#include "platform/port/serial/SerialWiring.h"
#include "platform/port/virtual/VirtualPort.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <cstdint>
#include <sys/ioctl.h>

namespace {

// Each wiring parser is given the text without its prefix, and the prefix length comes from these
// constants.
const QLatin1String SerialPrefix("serial:");
const QLatin1String GpioPrefix("gpio:");
const QLatin1String VirtualPrefix("virtual:");

// Turns a modem-line bit back into the option word the parsers read. An unknown bit gives an empty
// word, which would not read back as the same line.
QString lineName(int line)
{
    switch (line) {
    case TIOCM_DTR:
        return QStringLiteral("dtr");
    case TIOCM_RTS:
        return QStringLiteral("rts");
    case TIOCM_CTS:
        return QStringLiteral("cts");
    case TIOCM_DSR:
        return QStringLiteral("dsr");
    case TIOCM_CAR:
        return QStringLiteral("dcd");
    }
    return QString();
}

// True when the text is a wiring the parser takes.
bool checkSerial(const QString& text)
{
    QString badOption;
    const std::optional<SerialWiring> wiring = readSerialWiring(text, badOption);
    if (!wiring) {
        require(!badOption.isEmpty(), "a refused serial wiring names no reason", text);
        return false;
    }
    // A comma would split the path into options once the wiring is written back, so the path must
    // hold none.
    require(!wiring->devicePath.isEmpty() && !wiring->devicePath.contains(QLatin1Char(',')), "a bad device path",
            text);
    require(wiring->keyLine == TIOCM_DTR || wiring->keyLine == TIOCM_RTS, "a key line that cannot key", text);
    require(wiring->inputLine == TIOCM_CTS || wiring->inputLine == TIOCM_DSR || wiring->inputLine == TIOCM_CAR,
            "an input line that cannot be read", text);
    // A PTT line of 0 means no PTT, and it is written back as "none".
    require(wiring->pttLine == 0 || wiring->pttLine == TIOCM_DTR || wiring->pttLine == TIOCM_RTS,
            "a PTT line that cannot be switched", text);
    require(wiring->pttLine != wiring->keyLine, "the key and PTT on one line", text);
    // Every option is written explicitly. For example, a wiring read from "/dev/ttyUSB0,key=rts"
    // comes back as "/dev/ttyUSB0,key=rts,input=" plus the parser's chosen input line, then
    // ",ptt=none". Rereading it must give the same four fields.
    const QString written = wiring->devicePath + QStringLiteral(",key=") + lineName(wiring->keyLine)
                            + QStringLiteral(",input=") + lineName(wiring->inputLine) + QStringLiteral(",ptt=")
                            + (wiring->pttLine ? lineName(wiring->pttLine) : QStringLiteral("none"));
    QString again;
    const std::optional<SerialWiring> reread = readSerialWiring(written, again);
    require(reread && reread->devicePath == wiring->devicePath && reread->keyLine == wiring->keyLine
                && reread->inputLine == wiring->inputLine && reread->pttLine == wiring->pttLine,
            "a serial wiring written back reads differently", written);
    return true;
}

bool checkGpio(const QString& text)
{
    QString badOption;
    const std::optional<GpioWiring> wiring = readGpioWiring(text, badOption);
    if (!wiring) {
        require(!badOption.isEmpty(), "a refused GPIO wiring names no reason", text);
        return false;
    }
    require(!wiring->chip.isEmpty(), "a GPIO wiring without a chip", text);
    require(wiring->keyLine != wiring->inputLine, "the key and the input on one line", text);
    require(!wiring->pttLine || (*wiring->pttLine != wiring->keyLine && *wiring->pttLine != wiring->inputLine),
            "PTT on the key or the input line", text);
    // The PTT level is only meaningful with a PTT line. Without one it must be left at
    // active-high.
    require(wiring->pttLine || !wiring->pttActiveLow, "a PTT level without a PTT line", text);
    // The written-back text repeats each level as "low" or "high", so every field, defaults
    // included, is compared on the reread.
    const auto level = [](bool activeLow) { return activeLow ? QStringLiteral("low") : QStringLiteral("high"); };
    const QString ptt = wiring->pttLine ? QStringLiteral(",ptt=%1,ptt-active=%2")
                                              .arg(QString::number(*wiring->pttLine), level(wiring->pttActiveLow))
                                        : QString();
    // One pass of arg(): a chip name holding "%1" must not be taken for a marker.
    const QString written = QStringLiteral("%1:%2,%3,key-active=%4,input-active=%5%6,debounce=%7")
                                .arg(wiring->chip, QString::number(wiring->keyLine),
                                     QString::number(wiring->inputLine), level(wiring->keyActiveLow),
                                     level(wiring->inputActiveLow), ptt, QString::number(wiring->debounceMicroseconds));
    QString again;
    const std::optional<GpioWiring> reread = readGpioWiring(written, again);
    require(reread && reread->chip == wiring->chip && reread->keyLine == wiring->keyLine
                && reread->inputLine == wiring->inputLine && reread->keyActiveLow == wiring->keyActiveLow
                && reread->inputActiveLow == wiring->inputActiveLow && reread->pttLine == wiring->pttLine
                && reread->pttActiveLow == wiring->pttActiveLow
                && reread->debounceMicroseconds == wiring->debounceMicroseconds,
            "a GPIO wiring written back reads differently", written);
    return true;
}

// Whether selectPort would open a device or a file for the choice.
bool opensSomething(const QString& choice, bool serialTaken, bool gpioTaken)
{
    // Empty, `auto` and `parport` are taken as opening hardware, so these texts never reach
    // `selectPort` here.
    if (choice.isEmpty() || choice == QStringLiteral("auto") || choice == QStringLiteral("parport"))
        return true;
    // A serial or GPIO text is taken as opening a device only when its parser accepted it. A
    // refused one goes to `selectPort`, which must refuse it without opening anything.
    if (choice.startsWith(SerialPrefix))
        return serialTaken;
    if (choice.startsWith(GpioPrefix))
        return gpioTaken;
    // The search looks through the whole choice. For example, "virtual:log=x" is skipped while
    // "virtual" alone is checked.
    if (choice == QStringLiteral("virtual") || choice.startsWith(VirtualPrefix))
        return choice.contains(QStringLiteral("play=")) || choice.contains(QStringLiteral("log="));
    // Any other text is expected to be refused by `selectPort`.
    return false;
}

void checkSelection(const QString& choice)
{
    QStringList said;
    const std::unique_ptr<PortIo> port =
        selectPort(choice, QStringLiteral("/nonexistent"), [&said](const QString& line) { said.append(line); });
    require(port != nullptr, "no port", choice);
    require(said.size() <= 1, "more than one line said", choice);
    // Either call throwing counts as a failure.
    bool failed = false;
    try {
        port->Out32(888, 1);
        port->Inp32(889);
    } catch (const RunTimeError&) {
        failed = true;
    }
    // A choice `selectPort` took must run both calls and say nothing. A refused one must say
    // exactly one line and then fail.
    require(failed == !said.isEmpty(), "a refused choice gives a working port, or a taken one a failing port",
            choice);
    if (!said.isEmpty())
        require(said.front().startsWith(QStringLiteral("velkor: VELKOR_PORT ")), "the refusal is not said as one",
                said.front());
}

void checkSidetone(const QString& choice)
{
    QStringList said;
    auto given = std::make_unique<VirtualPort>(std::make_unique<SpaceInput>());
    PortIo* const original = given.get();
    // The original pointer is kept before ownership moves, so the result can be compared with it.
    const std::unique_ptr<PortIo> port = withSidetone(
        std::move(given), choice,
        [](QString& whyNot) {
            whyNot = QStringLiteral("no sound here");
            return std::unique_ptr<AudioSink>();
        },
        [&said](const QString& line) { said.append(line); });
    require(port.get() == original, "a sidetone that cannot sound changes the port", choice);
    // Only an empty choice or "off" may say nothing. Every other choice, whether refused or unable
    // to sound, must say exactly one line.
    const bool none = choice.isEmpty() || choice == QStringLiteral("off");
    require(said.size() == (none ? 0 : 1), "a sidetone choice is not said once", choice);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Invalid UTF-8 is replaced by replacement characters, so every byte sequence yields some
    // text.
    const QString choice = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // When the prefix is absent the whole text still goes to the parser, so bare texts exercise it
    // as well.
    const bool serialTaken = checkSerial(choice.startsWith(SerialPrefix) ? choice.mid(SerialPrefix.size()) : choice);
    const bool gpioTaken = checkGpio(choice.startsWith(GpioPrefix) ? choice.mid(GpioPrefix.size()) : choice);
    if (!opensSomething(choice, serialTaken, gpioTaken))
        checkSelection(choice);
    // Checked for every input, whether or not `selectPort` was tried.
    checkSidetone(choice);
    return 0;
}
