#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// Morse decoders packaged in Debian, run on a WAV file for comparison. Each gives the text it
// printed, or nothing when it could not be run (not installed, or it failed).

namespace peer_detail {

inline std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLatin1(process.readAllStandardOutput());
}

} // namespace peer_detail

// multimon-ng's CW demodulator, reading the file through sox (Debian: multimon-ng, sox). It
// prints an element pattern it cannot decode in angle brackets: that counts as one wrong character.
inline std::optional<QString> multimonText(const QString& wavPath)
{
    const std::optional<QString> printed =
        peer_detail::run(QStringLiteral("multimon-ng"), {QStringLiteral("-q"), QStringLiteral("-a"), QStringLiteral("MORSE_CW"),
                                                         QStringLiteral("-t"), QStringLiteral("wav"), wavPath});
    if (!printed)
        return std::nullopt;
    return QString(*printed).replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("*"));
}

// morse2ascii (Debian: morse2ascii); its banner goes to the error stream.
inline std::optional<QString> morse2asciiText(const QString& wavPath)
{
    return peer_detail::run(QStringLiteral("morse2ascii"), {wavPath});
}
