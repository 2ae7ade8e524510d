// The code file (VelkorCode.txt) on arbitrary bytes. A parse either ends with every line listed
// in both listings or stops with error 5 at a blank data line, the lines before it listed; no
// send code ever holds more than 9 elements, and the file is closed either way.

#include "FakeFileAccess.h"
#include "FuzzCheck.h"
#include "ReferenceLines.h"
#include "codes/CodeFileParser.h"
#include "core/Velkor1.h"
#include "platform/runtime/RunTimeError.h"

#include <QListWidget>
#include <cstdint>

namespace {

constexpr int HeaderRows = 2;
constexpr int LongestCode = 9;

// The row the binary-order listing shows for a line: a '#' in the first column becomes a blank.
QString listedRow(const QByteArray& line)
{
    QString row = QString::fromLatin1(line);
    if (row.startsWith(QLatin1Char('#')))
        row[0] = QLatin1Char(' ');
    return row;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FakeFileAccess files;
    files.files[QStringLiteral("VelkorCode.txt")] = bytes;
    Velkor1 state;
    QListWidget binaryOrder;
    QListWidget alphabetical;

    bool stoppedAtBlankLine = false;
    try {
        const auto reader = files.openForReading(QStringLiteral("velkorcode.txt"));
        CodeFileParser(state, binaryOrder, alphabetical).parse(*reader);
    } catch (const RunTimeError& error) {
        require(error.number() == ErrorNumber::InvalidProcedureCall, "a parse failed with an unexpected error",
                QString::number(error.number()));
        stoppedAtBlankLine = true;
    }
    require(files.openCount() == 0, "the code file is left open");

    for (const QString& code : state.CodeTable)
        require(code.size() <= LongestCode, "a send code longer than 9 elements", code);

    const QList<QByteArray> lines = referenceLines(bytes);
    const int listed = binaryOrder.count() - HeaderRows;
    require(alphabetical.count() == binaryOrder.count(), "the two listings differ in length");
    require(listed >= 0 && listed <= lines.size(), "more rows than lines");
    require(stoppedAtBlankLine || listed == lines.size(), "a line of a whole parse is not listed");
    if (stoppedAtBlankLine)
        require(lines.at(listed).count(' ') == lines.at(listed).size(), "error 5 at a line that is not blank");
    for (int row = 0; row < listed; ++row)
        require(binaryOrder.item(HeaderRows + row)->text() == listedRow(lines.at(row)),
                "a row differs from its line", QString::number(row));
    return 0;
}
