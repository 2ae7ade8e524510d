#include "storage/SettingsFile.h"

#include "core/Velkor1.h"
#include "platform/files/FileAccess.h"
#include "platform/runtime/RunTimeError.h"
#include "storage/LeadingNumber.h"

#include <limits>
#include <utility>

namespace {

const QString SettingsFileName = QStringLiteral("VelkorSettings.txt");
const QString FallbackDriveRoot = QStringLiteral("C:\\");

// A number as the file holds it: a blank stands where a minus sign would.
QString signedNumberText(qint64 number)
{
    const QString digits = QString::number(number);
    return number < 0 ? digits : QLatin1Char(' ') + digits;
}

// The port registers lie at the base and the two addresses above it.
int portBase(qint64 number)
{
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max() - 2)
        throw RunTimeError::withNumber(ErrorNumber::Overflow);
    return static_cast<int>(number);
}

} // namespace

SettingsFile::SettingsFile(Velkor1& state, FileAccess& files, std::function<QString()> historyBoxText)
    : state_(state), files_(files), historyBoxText_(std::move(historyBoxText))
{
}

void SettingsFile::SaveDefaults()
{
    state_.ErrorContext = SettingsFileName;
    const auto writer = files_.replaceWhole(SettingsFileName);
    if (state_.DefaultPath.size() != 3)
        state_.DefaultPath = FallbackDriveRoot;
    writer->writeLine(signedNumberText(state_.PortData));
    writer->writeLine(state_.DefaultPath);
    writer->writeLine(signedNumberText(state_.Rate) + QLatin1Char(' '));
    writer->writeLine(historyBoxText_());
    writer->writeLine(state_.SlotPath[0]);
    writer->writeLine(state_.SlotName[0]);
    writer->close();
    state_.ErrorContext.clear();
}

void SettingsFile::ReadSettings()
{
    const auto reader = files_.openForReading(SettingsFileName);
    state_.PortData = portBase(leadingNumber(reader->readLine()));
    state_.PortStatus = state_.PortData + 1;
    state_.PortControl = state_.PortData + 2;
    state_.DefaultPath = reader->readLine();
    state_.Rate = leadingNumber(reader->readLine());
    state_.LastFolder = reader->readLine();
    state_.SlotPath[0] = reader->readLine();
    state_.SlotName[0] = reader->readLine();
    reader->close();
}
