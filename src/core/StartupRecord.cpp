/*
 * Notes which kept files the start-up loaded and whether it stopped. mayReplace then forbids
 * rewriting a kept file only after a stop, and only when that file was not loaded. Names are
 * compared in lower case.
 */
#include "core/StartupRecord.h"

#include <QStringList>

namespace {

// The files the start-up reads and the program rewrites later.
const QStringList KeptFiles = {QStringLiteral("velkorsettings.txt"), QStringLiteral("velkorscales.txt"),
                               QStringLiteral("velkorhistory.txt")};

bool isKeptFile(const QString& name)
{
    return KeptFiles.contains(name.toLower());
}

} // namespace

void StartupRecord::noteLoaded(const QString& name)
{
    loaded_.insert(name.toLower());
}

void StartupRecord::noteStopped(const QString& where, const QString& mend)
{
    stopped_ = true;
    where_ = where;
    mend_ = mend;
}

bool StartupRecord::mayReplace(const QString& name) const
{
    // After a stop, "VelkorSettings.txt" not loaded gives false; any file outside KeptFiles gives
    // true.
    return !stopped_ || !isKeptFile(name) || loaded_.count(name.toLower()) > 0;
}
