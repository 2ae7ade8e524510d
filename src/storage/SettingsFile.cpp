#include "storage/SettingsFile.h"

#include "core/Keyer.h"
#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "platform/files/FileAccess.h"
#include "platform/files/StoredNames.h"
#include "platform/runtime/RunTimeError.h"
#include "storage/LeadingNumber.h"
#include "storage/LineCountingReader.h"

#include <utility>

namespace {

const QString SettingsFileName = QStringLiteral("VelkorSettings.txt");
const QString FallbackDriveRoot = QStringLiteral("C:\\");
constexpr int PortLine = 1;
constexpr int RateLine = 3;
constexpr int Lines = 6;
// Port addresses are 16 bits, written either way: above 7FFFh or as the negative number of
// the same bits. The status and control registers lie two above the base.
constexpr qint64 LowestPortBase = -0x8000;
constexpr qint64 HighestPortBase = 0xFFFF - 2;

// A number of the file that must lie within [lowest, highest]; any other raises error 6.
qint64 bounded(qint64 number, qint64 lowest, qint64 highest)
{
    if (number < lowest || number > highest)
        throw RunTimeError::withNumber(ErrorNumber::Overflow);
    return number;
}

// A number as the file holds it: a blank stands where a minus sign would.
QString signedNumberText(qint64 number)
{
    const QString digits = QString::number(number);
    return number < 0 ? digits : QLatin1Char(' ') + digits;
}

// What the start-up reports when the file stopped it: the line, and what is wrong there.
QString failedLine(const RunTimeError& error, int line)
{
    QString fault = QStringLiteral("is missing: the file needs %1 lines").arg(Lines);
    if (error.number() == ErrorNumber::Overflow && line == PortLine)
        fault = QStringLiteral("holds a port address beyond 16 bits");
    else if (error.number() == ErrorNumber::Overflow && line == RateLine)
        fault = QStringLiteral("holds a Rate no machine could measure (beyond %1)").arg(Keyer::MaxRate);
    return QStringLiteral("Unknown error: line %1 of %2 %3").arg(line).arg(SettingsFileName, fault);
}

} // namespace

SettingsFile::SettingsFile(PortPart& registers, KeyerPart& units, SelectionPart& selection, ErrorNote& errorNote,
                           FileAccess& files, std::function<QString()> historyBoxText)
    : registers_(registers),
      units_(units),
      selection_(selection),
      errorNote_(errorNote),
      files_(files),
      historyBoxText_(std::move(historyBoxText))
{
}

void SettingsFile::SaveDefaults()
{
    errorNote_.setContext(SettingsFileName);
    requireLinesFit({historyBoxText_(), selection_.SlotPath[0], selection_.SlotName[0]});
    const auto writer = files_.replaceWhole(SettingsFileName);
    if (selection_.DefaultPath.size() != 3)
        selection_.DefaultPath = FallbackDriveRoot;
    writer->writeLine(signedNumberText(registers_.PortData));
    writer->writeLine(selection_.DefaultPath);
    writer->writeLine(signedNumberText(units_.Rate) + QLatin1Char(' '));
    writer->writeLine(historyBoxText_());
    writer->writeLine(selection_.SlotPath[0]);
    writer->writeLine(selection_.SlotName[0]);
    writer->close();
    errorNote_.clearContext();
}

void SettingsFile::ReadSettings()
{
    LineCountingReader reader(files_.openForReading(SettingsFileName));
    try {
        registers_.PortData =
            static_cast<int>(bounded(leadingNumber(reader.readLine()), LowestPortBase, HighestPortBase));
        registers_.PortStatus = registers_.PortData + 1;
        registers_.PortControl = registers_.PortData + 2;
        selection_.DefaultPath = reader.readLine();
        units_.Rate = bounded(leadingNumber(reader.readLine()), -Keyer::MaxRate, Keyer::MaxRate);
        selection_.LastFolder = reader.readLine();
        selection_.SlotPath[0] = reader.readLine();
        selection_.SlotName[0] = reader.readLine();
    } catch (const RunTimeError& error) {
        errorNote_.setContext(failedLine(error, reader.linesRead()));
        throw;
    }
    reader.close();
}
