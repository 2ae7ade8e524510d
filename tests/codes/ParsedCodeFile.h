#pragma once

#include "FakeFileAccess.h"
#include "codes/CodeFileParser.h"
#include "core/Velkor1.h"

#include <QByteArray>
#include <QListWidget>
#include <QStringList>

// A fresh record and two empty listings, for the real parser to fill from a code file's bytes.
struct ParsedCodeFile {
    // Throws what the parse throws; what was parsed before stays for inspection.
    void parse(const QByteArray& bytes)
    {
        files.files[QStringLiteral("VelkorCode.txt")] = bytes;
        const auto reader = files.openForReading(QStringLiteral("velkorcode.txt"));
        CodeFileParser(state, binaryOrder, alphabetical).parse(*reader);
    }

    static QStringList rows(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }

    Velkor1 state;
    QListWidget binaryOrder;
    QListWidget alphabetical;
    FakeFileAccess files;
};

// The lines joined with CR LF line ends, as a code file on disk holds them.
inline QByteArray codeFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

inline const QString BinaryHeader0 = QStringLiteral("Binary representation: 0 = DIT,  1 = DAH");
inline const QString BinaryHeader1 = QStringLiteral("Char\tBinary\tBits   Binary Value");
inline const QString AlphaHeader0 = QStringLiteral("   Binary representation: 0 = DIT,  1 = DAH");
inline const QString AlphaHeader1 = QStringLiteral("   Char\tBinary\tBits   Binary Value");
