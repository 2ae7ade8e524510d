/*
 * Turns a path in the program's drive-letter form into a drive and a list of names, applying "."
 * and ".." on the way, and text() joins them back; parse accepts a text only when hasDrive does.
 */
#include "platform/files/ProgramPath.h"

bool ProgramPath::hasDrive(const QString& text)
{
    // Only an ASCII letter counts as a drive, so an accented letter followed by a colon is not a
    // path.
    return text.size() >= 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == QLatin1Char(':');
}

std::optional<ProgramPath> ProgramPath::parse(const QString& text)
{
    if (!hasDrive(text))
        return std::nullopt;
    ProgramPath path{text.at(0).toUpper(), {}};
    // Skipping empty parts makes doubled and trailing backslashes harmless: "c:\A\\..\..\B\" gives
    // drive C and the one name B.
    const QStringList parts = text.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // Above the root is the root, as on the drive itself.
            if (!path.names.isEmpty())
                path.names.removeLast();
            continue;
        }
        path.names.append(part);
    }
    return path;
}

QString ProgramPath::text() const
{
    const QString root = QString(drive) + QStringLiteral(":\\");
    return root + names.join(QLatin1Char('\\'));
}
