/*
 * Turns the text of VELKOR_PORT into a PortIo. selectPort matches empty or "auto", "parport", and
 * "virtual" or "virtual:" choices, and virtualPort reads the comma-separated options. A choice
 * that is not understood, or a log file that cannot be opened, goes through refuse. refuse says
 * the reason with a "velkor: " prefix and gives a FailingPort holding the error.
 */
#include "platform/PortSelection.h"

#include "platform/AutoPort.h"
#include "platform/FailingPort.h"
#include "platform/ParportPort.h"
#include "platform/ReportingParport.h"
#include "platform/RunTimeError.h"
#include "platform/VirtualInput.h"
#include "platform/VirtualPort.h"

#include <QStringList>
#include <cstdio>

namespace {

constexpr QLatin1String VirtualPrefix("virtual:");
constexpr QLatin1String LogOption("log=");

std::unique_ptr<PortIo> refuse(const QString& why, const RunTimeError& error, const LineSink& say)
{
    say(QStringLiteral("velkor: ") + why);
    return std::make_unique<FailingPort>(error);
}

std::unique_ptr<PortIo> notUnderstood(const QString& what, const LineSink& say)
{
    return refuse(QStringLiteral("VELKOR_PORT %1 is not understood; use auto, parport or "
                                 "virtual[:space|loopback][,log=FILE]")
                      .arg(what),
                  RunTimeError::withNumber(ErrorNumber::DeviceUnavailable), say);
}

std::unique_ptr<PortIo> virtualPort(const QString& choice, const LineSink& say)
{
    // Space input is the default, and a later "space" or "loopback" option replaces an earlier
    // one, so the last of them wins.
    std::unique_ptr<VirtualInput> input = std::make_unique<SpaceInput>();
    QString logPath;
    // "virtual" alone has no options; mid() past its end is empty.
    for (const QString& option : choice.mid(VirtualPrefix.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (option == QStringLiteral("space"))
            input = std::make_unique<SpaceInput>();
        else if (option == QStringLiteral("loopback"))
            input = std::make_unique<LoopbackInput>();
        else if (option.startsWith(LogOption) && option.size() > LogOption.size())
            logPath = option.mid(LogOption.size());
        else
            return notUnderstood(QStringLiteral("option \"%1\"").arg(option), say);
    }
    auto port = std::make_unique<VirtualPort>(std::move(input));
    if (logPath.isEmpty())
        return port;
    try {
        port->logTo(logPath);
    } catch (const RunTimeError& error) {
        // The reason said is the one the port recorded when logTo failed.
        return refuse(port->lastFailure(), error, say);
    }
    return port;
}

} // namespace

std::unique_ptr<PortIo> selectPort(const QString& choice, const QString& root,
                                   const LineSink& sayOnStandardError)
{
    if (choice.isEmpty() || choice == QStringLiteral("auto"))
        return std::make_unique<AutoPort>(root, sayOnStandardError);
    if (choice == QStringLiteral("parport"))
        return std::make_unique<ReportingParport>(std::make_unique<ParportPort>(root), sayOnStandardError);
    // "virtualx" matches neither test and is not understood.
    if (choice == QStringLiteral("virtual") || choice.startsWith(VirtualPrefix))
        return virtualPort(choice, sayOnStandardError);
    return notUnderstood(QStringLiteral("value \"%1\"").arg(choice), sayOnStandardError);
}

std::unique_ptr<PortIo> selectPortFromEnvironment()
{
    return selectPort(qEnvironmentVariable("VELKOR_PORT"), QStringLiteral("/"), [](const QString& line) {
        // Flushing after each line makes every reason appear at once.
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    });
}
