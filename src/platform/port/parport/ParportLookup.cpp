/*
 * Finds the ppdev node for a base address. It scans the parportN directories under root's
 * proc/sys/dev/parport and compares the first number of each base-addr file with the base. When
 * several ports match, the lowest N wins.
 */
#include "platform/port/parport/ParportLookup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The first number of a base-addr file ("888\t1912\n"); decimal, or 0x-hex just in case.
std::optional<int> firstNumberIn(const QString& baseAddrFile)
{
    QFile file(baseAddrFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromLatin1(file.read(256));
    const QString first = text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0,
                                       QString::SectionSkipEmpty);
    bool ok = false;
    const int number = first.toInt(&ok, 0); // base 0 takes "0x378" as hex, "888" as decimal
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<QString> parportDeviceForBase(const QString& root, int base)
{
    const QDir parports(QDir(root).filePath(QStringLiteral("proc/sys/dev/parport")));
    const QRegularExpression portName(QStringLiteral("^parport(\\d+)$"));
    int lowestMatch = -1;
    for (const QString& entry : parports.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = portName.match(entry);
        if (!match.hasMatch())
            continue;
        // An unreadable or unparsable file gives nullopt, which never equals base, so that port is
        // skipped.
        if (firstNumberIn(parports.filePath(entry + QStringLiteral("/base-addr"))) != base)
            continue;
        const int index = match.captured(1).toInt();
        if (lowestMatch < 0 || index < lowestMatch)
            lowestMatch = index;
    }
    if (lowestMatch < 0)
        return std::nullopt;
    const QString node = QStringLiteral("dev/parport%1").arg(lowestMatch);
    // For a real root the node comes back as "/dev/parportN"; any other root, such as a test tree,
    // gets the node joined beneath it.
    if (QDir::cleanPath(root) == QStringLiteral("/"))
        return QLatin1Char('/') + node;
    return QDir(root).filePath(node);
}
