#include "storage/FirstRunMarker.h"

#include "core/ErrorNote.h"
#include "platform/system/Clock.h"
#include "platform/files/FileAccess.h"

namespace {

const QString MarkerFileName = QStringLiteral("ClearVelkor.txt");

} // namespace

FirstRunMarker::FirstRunMarker(ErrorNote& errorNote, FileAccess& files, Clock& clock)
    : errorNote_(errorNote), files_(files), clock_(clock)
{
}

void FirstRunMarker::writeFirstRunMarker()
{
    errorNote_.setContext(MarkerFileName);
    // Written whole or not at all: a half-written marker would still end the first run.
    const auto writer = files_.replaceWhole(MarkerFileName);
    writer->writeLine(QStringLiteral("Velkor first loaded ") + clock_.date() + QLatin1Char(' ') + clock_.timeOfDay());
    writer->close();
    errorNote_.clearContext();
}
