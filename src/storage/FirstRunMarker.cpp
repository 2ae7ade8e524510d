#include "storage/FirstRunMarker.h"

#include "core/Velkor1.h"
#include "platform/system/Clock.h"
#include "platform/files/FileAccess.h"

namespace {

const QString MarkerFileName = QStringLiteral("ClearVelkor.txt");

} // namespace

FirstRunMarker::FirstRunMarker(Velkor1& state, FileAccess& files, Clock& clock)
    : state_(state), files_(files), clock_(clock)
{
}

void FirstRunMarker::writeFirstRunMarker()
{
    state_.ErrorContext = MarkerFileName;
    // Written whole or not at all: a half-written marker would still end the first run.
    const auto writer = files_.replaceWhole(MarkerFileName);
    writer->writeLine(QStringLiteral("Velkor first loaded ") + clock_.date() + QLatin1Char(' ') + clock_.timeOfDay());
    writer->close();
    state_.ErrorContext.clear();
}
