#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>

// The lines a text file's bytes hold, worked out plainly to check the program's reading
// against: LF, CR LF and CR each end a line, and a last line without a line end is still one.
inline QList<QByteArray> referenceLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') {
            line.append(c);
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        lines.append(line);
        line.clear();
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The lines as the program writes a file: each ended by CR LF.
inline QByteArray crLfFile(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}
