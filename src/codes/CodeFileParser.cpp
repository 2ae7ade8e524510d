#include "codes/CodeFileParser.h"

#include "codes/ListingOrder.h"
#include "core/RecordParts.h"
#include "platform/files/FileAccess.h"
#include "platform/runtime/RunTimeError.h"

#include <QListWidget>
#include <algorithm>

namespace {

const QString Tab = QStringLiteral("\t");
const QString ExplanationRow = QStringLiteral("Binary representation: 0 = DIT,  1 = DAH");
const QString ColumnsRow = QStringLiteral("Char") + Tab + QStringLiteral("Binary") + Tab
    + QStringLiteral("Bits   Binary Value");
// Three blanks keep the header rows at the top of the alphabetical listing.
const QString HeaderIndent = QStringLiteral("   ");

// A code lies between the separator that ends the character field and the next one,
// which must come within this many characters.
constexpr int CodeFieldWidth = 10;

bool isSeparator(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

// The 1-based position of the first blank or tab among the first `limit` characters; 0 when none.
int firstSeparator(const QString& text, int limit)
{
    const int end = std::min(limit, static_cast<int>(text.size()));
    for (int position = 1; position <= end; ++position) {
        if (isSeparator(text.at(position - 1)))
            return position;
    }
    return 0;
}

QString withoutLeadingBlanks(const QString& line)
{
    int start = 0;
    while (start < line.size() && line.at(start) == QLatin1Char(' '))
        ++start;
    return line.mid(start);
}

bool isListedOnly(const QString& trimmedLine)
{
    return trimmedLine.startsWith(QLatin1Char('*')) || trimmedLine.startsWith(QLatin1Char('#'));
}

} // namespace

CodeFileParser::CodeFileParser(CodesPart& codes, QListWidget& binaryOrder, QListWidget& alphabetical)
    : codes_(codes), binaryOrder_(binaryOrder), alphabetical_(alphabetical)
{
}

void CodeFileParser::parse(TextReader& file)
{
    addHeaderRows();
    while (!file.atEnd()) {
        const QString line = file.readLine();
        const QString trimmedLine = withoutLeadingBlanks(line);
        if (!isListedOnly(trimmedLine))
            readDataLine(trimmedLine);
        listLine(line);
    }
    file.close();
}

void CodeFileParser::addHeaderRows()
{
    binaryOrder_.addItem(ExplanationRow);
    binaryOrder_.addItem(ColumnsRow);
    insertSorted(&alphabetical_, HeaderIndent + ExplanationRow);
    insertSorted(&alphabetical_, HeaderIndent + ColumnsRow);
}

void CodeFileParser::readDataLine(const QString& trimmedLine)
{
    // A blank line has no first character to take a key from.
    if (trimmedLine.isEmpty())
        throw RunTimeError::withNumber(ErrorNumber::InvalidProcedureCall);
    codes_.LoopIndex = trimmedLine.at(0).unicode();

    codes_.ParsePos = firstSeparator(trimmedLine, static_cast<int>(trimmedLine.size()));
    const QString remainder = codes_.ParsePos == 0 ? trimmedLine : trimmedLine.mid(codes_.ParsePos);

    codes_.ParsePos = firstSeparator(remainder, CodeFieldWidth);
    const bool codeEnds = codes_.ParsePos != 0;
    const bool keyInTable = codes_.LoopIndex < static_cast<int>(codes_.CodeTable.size());
    if (codeEnds && keyInTable)
        codes_.CodeTable[static_cast<std::size_t>(codes_.LoopIndex)] = remainder.left(codes_.ParsePos - 1);
}

void CodeFileParser::listLine(const QString& line)
{
    QString row = line;
    // A "#" written in the first column is shown as a blank.
    if (row.startsWith(QLatin1Char('#')))
        row[0] = QLatin1Char(' ');
    binaryOrder_.addItem(row);

    if (!row.startsWith(QLatin1Char('*')))
        row.prepend(QLatin1Char(' '));
    // A row ending in a double quote is starred, so the walk of the alphabetical listing skips it.
    if (row.endsWith(QLatin1Char('"')))
        row.prepend(QLatin1Char('*'));
    insertSorted(&alphabetical_, row);
}
