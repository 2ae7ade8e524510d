/*
 * Picks the port the program keys through from the text of VELKOR_PORT and, when VELKOR_SIDETONE
 * asks for one, wraps it in a sidetone. selectPort dispatches on the text to the automatic or
 * parallel port or to the virtual, serial and GPIO builders. Each builder reads its options first;
 * on text it cannot use or a device it cannot open it returns a FailingPort holding the error, so
 * selectPort returns a port in every case. Messages go through the given line sink, which
 * selectPortFromEnvironment points at standard error.
 */
#include "platform/port/PortSelection.h"

#include "platform/audio/AlsaSink.h"
#include "platform/port/wrappers/AutoPort.h"
#include "platform/port/wrappers/FailingPort.h"
#include "platform/port/gpio/GpioPort.h"
#include "platform/port/gpio/LibgpiodCalls.h"
#include "platform/port/serial/LinuxSerialDeviceCalls.h"
#include "platform/port/virtual/MorsePlayer.h"
#include "platform/port/parport/ParportPort.h"
#include "platform/port/parport/ReportingParport.h"
#include "platform/runtime/EscapedInput.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/port/serial/SerialPort.h"
#include "platform/port/wrappers/SidetonePort.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

constexpr QLatin1String VirtualPrefix("virtual:");
constexpr QLatin1String SerialPrefix("serial:");
constexpr QLatin1String GpioPrefix("gpio:");
constexpr double LowestToneHz = 100;
constexpr double HighestToneHz = 4000;

std::unique_ptr<PortIo> refuse(const QString& why, const RunTimeError& error, const LineSink& say)
{
    // The reason is said on the sink before the failing port, which carries only the error, is
    // returned.
    say(QStringLiteral("velkor: ") + why);
    return std::make_unique<FailingPort>(error);
}

std::unique_ptr<PortIo> notUnderstood(const QString& what, const LineSink& say)
{
    // The user's text is escaped before it is shown, and the message ends with the whole usage.
    return refuse(QStringLiteral("VELKOR_PORT %1 is not understood; use %2").arg(escapedInput(what), portChoiceUsage()),
                  RunTimeError::withNumber(ErrorNumber::DeviceUnavailable), say);
}

// A number within [lowest, beyond), or nothing.
std::optional<double> numberIn(const QString& text, double lowest, double beyond)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    // The negated test also rejects NaN, which compares false either way; beyond is excluded, so
    // numberIn(text, 0, 1) takes 0 but not 1.
    if (!ok || !(number >= lowest && number < beyond))
        return std::nullopt;
    return number;
}

// The virtual unit's options as written.
struct VirtualOptions {
    enum class Input { Space, Loopback, Play } input = Input::Space;
    QString playPath;
    bool playTimingGiven = false;
    MorsePlayback playback;
    QString logPath;
};

// Reads the options; on an option it cannot use, names it in badOption.
std::optional<VirtualOptions> readVirtualOptions(const QString& choice, QString& badOption)
{
    VirtualOptions options;
    // "virtual" alone has no options; mid() past its end is empty.
    for (const QString& option : choice.mid(VirtualPrefix.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = option.section(QLatin1Char('='), 0, 0);
        // section(…, 1) keeps everything after the first '=': "play=a=b.txt" gives name play and
        // path a=b.txt.
        const QString value = option.section(QLatin1Char('='), 1); // a path may hold '=' too
        std::optional<double> number;
        // space and loopback must be the whole option, and a later input option replaces an
        // earlier one.
        if (option == QStringLiteral("space")) {
            options.input = VirtualOptions::Input::Space;
        } else if (option == QStringLiteral("loopback")) {
            options.input = VirtualOptions::Input::Loopback;
        } else if (name == QStringLiteral("play") && !value.isEmpty()) {
            options.input = VirtualOptions::Input::Play;
            options.playPath = value;
        } else if (name == QStringLiteral("wpm") && (number = numberIn(value, 1, 1000))) {
            options.playback.wordsPerMinute = *number;
            options.playTimingGiven = true;
        } else if (name == QStringLiteral("jitter") && (number = numberIn(value, 0, 1))) {
            options.playback.jitter = *number;
            options.playTimingGiven = true;
        } else if (name == QStringLiteral("gauss") && (number = numberIn(value, 0, 1))) {
            options.playback.gaussianJitter = *number;
            options.playTimingGiven = true;
        } else if (name == QStringLiteral("log") && !value.isEmpty()) {
            options.logPath = value;
        } else {
            badOption = QStringLiteral("option \"%1\"").arg(option);
            return std::nullopt;
        }
    }
    // Checked after the loop, so timing options are refused without play=FILE whatever their
    // order.
    if (options.playTimingGiven && options.input != VirtualOptions::Input::Play) {
        badOption = QStringLiteral("wpm, jitter or gauss without play=FILE");
        return std::nullopt;
    }
    return options;
}

std::unique_ptr<PortIo> virtualPort(const QString& choice, const LineSink& say)
{
    QString badOption;
    std::optional<VirtualOptions> options = readVirtualOptions(choice, badOption);
    if (!options)
        return notUnderstood(badOption, say);
    std::unique_ptr<VirtualInput> input;
    switch (options->input) {
    case VirtualOptions::Input::Space:
        input = std::make_unique<SpaceInput>();
        break;
    case VirtualOptions::Input::Loopback:
        input = std::make_unique<LoopbackInput>();
        break;
    case VirtualOptions::Input::Play: {
        int error = 0;
        // On failure error holds the errno, used both in the message and for the failing port's
        // error.
        std::unique_ptr<PlayFile> text = PlayFile::open(options->playPath, error);
        if (!text)
            return refuse(QStringLiteral("cannot read the text to play %1: %2")
                              .arg(options->playPath, qt_error_string(error)),
                          RunTimeError::fromErrno(error), say);
        input = std::make_unique<MorsePlayer>(std::move(text), options->playback);
        break;
    }
    }
    auto port = std::make_unique<VirtualPort>(std::move(input));
    port->keepLatestWrites(0);
    if (options->logPath.isEmpty())
        return port;
    try {
        port->logTo(options->logPath);
    } catch (const RunTimeError& error) {
        // A log that cannot be opened refuses the whole virtual port rather than running without
        // it; the reason shown is the port's own last failure.
        return refuse(port->lastFailure(), error, say);
    }
    return port;
}

// The backend on its device; or, where the device cannot be used, a port failing with the
// error that stopped it (the backend has said why).
template <typename Port, typename Calls, typename Wiring>
std::unique_ptr<PortIo> openedOrFailing(const Wiring& wiring, const LineSink& say)
{
    // No message here: the backend's constructor has already said why on the sink.
    try {
        return std::make_unique<Port>(wiring, std::make_unique<Calls>(), say);
    } catch (const RunTimeError& error) {
        return std::make_unique<FailingPort>(error);
    }
}

std::unique_ptr<PortIo> serialPort(const QString& choice, const LineSink& say)
{
    QString badOption;
    // Everything after the prefix is the device and its options; the reader names any option it
    // cannot use.
    const std::optional<SerialWiring> wiring = readSerialWiring(choice.mid(SerialPrefix.size()), badOption);
    if (!wiring)
        return notUnderstood(badOption, say);
    return openedOrFailing<SerialPort, LinuxSerialDeviceCalls>(*wiring, say);
}

std::unique_ptr<PortIo> gpioPort(const QString& choice, const LineSink& say)
{
    QString badOption;
    const std::optional<GpioWiring> wiring = readGpioWiring(choice.mid(GpioPrefix.size()), badOption);
    if (!wiring)
        return notUnderstood(badOption, say);
    return openedOrFailing<GpioPort, LibgpiodCalls>(*wiring, say);
}

} // namespace

QString portChoiceUsage()
{
    return QStringLiteral("auto, parport, virtual[:space|loopback|play=FILE[,wpm=N][,jitter=F][,gauss=F]][,log=FILE], "
                          "serial:DEVICE[,key=dtr|rts][,input=cts|dsr|dcd][,ptt=dtr|rts|none] or "
                          "gpio:CHIP:OUT,IN[,key-active=low][,input-active=low][,ptt=OFFSET[,ptt-active=low]][,debounce=US]");
}

std::unique_ptr<PortIo> selectPort(const QString& choice, const QString& root,
                                   const LineSink& sayOnStandardError)
{
    // An unset variable reads as the empty text, so the automatic choice is the default.
    if (choice.isEmpty() || choice == QStringLiteral("auto"))
        return std::make_unique<AutoPort>(root, sayOnStandardError);
    if (choice == QStringLiteral("parport"))
        return std::make_unique<ReportingParport>(std::make_unique<ParportPort>(root), sayOnStandardError);
    // "virtual" must stand alone or be followed by a colon, so "virtualx" is not understood.
    if (choice == QStringLiteral("virtual") || choice.startsWith(VirtualPrefix))
        return virtualPort(choice, sayOnStandardError);
    if (choice.startsWith(SerialPrefix))
        return serialPort(choice, sayOnStandardError);
    if (choice.startsWith(GpioPrefix))
        return gpioPort(choice, sayOnStandardError);
    // Anything else, such as "serial" without a colon, is refused with the whole value quoted.
    return notUnderstood(QStringLiteral("value \"%1\"").arg(choice), sayOnStandardError);
}

std::unique_ptr<PortIo> withSidetone(std::unique_ptr<PortIo> port, const QString& choice,
                                     const AudioSinkOpener& openSink, const LineSink& sayOnStandardError)
{
    if (choice.isEmpty() || choice == QStringLiteral("off"))
        return port;
    // HighestToneHz + 1 as the excluded bound lets 4000 through, and any value below 4001 as well.
    const std::optional<double> hz = numberIn(choice, LowestToneHz, HighestToneHz + 1);
    if (!hz) {
        // Sidetone trouble never stops keying: each failure says why and returns the port
        // unwrapped.
        sayOnStandardError(QStringLiteral("velkor: VELKOR_SIDETONE \"%1\" is not understood; use a tone in Hz "
                                          "from %2 to %3, or off; keying goes on without a sidetone")
                               .arg(escapedInput(choice))
                               .arg(LowestToneHz)
                               .arg(HighestToneHz));
        return port;
    }
    QString whyNot;
    // The opener fills whyNot when it returns no sink.
    std::unique_ptr<AudioSink> sink = openSink(whyNot);
    if (!sink) {
        sayOnStandardError(QStringLiteral("velkor: no sidetone: ") + whyNot);
        return port;
    }
    return std::make_unique<SidetonePort>(std::move(port),
                                          std::make_unique<Sidetone>(std::move(sink), *hz, sayOnStandardError));
}

std::unique_ptr<PortIo> selectPortFromEnvironment()
{
    const LineSink sayOnStandardError = [](const QString& line) {
        // Each line is flushed at once, so it appears in order even when standard error is
        // buffered.
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    };
    // The automatic and parallel backends are given "/" as their root.
    return withSidetone(selectPort(qEnvironmentVariable("VELKOR_PORT"), QStringLiteral("/"), sayOnStandardError),
                        qEnvironmentVariable("VELKOR_SIDETONE"), AlsaSink::open, sayOnStandardError);
}
