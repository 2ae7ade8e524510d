/*
 * Answers folder queries by parsing the program path, resolving it through the drive map to a
 * native folder, and then listing or naming what is there. A path that does not parse counts as a
 * path not found.
 */
#include "platform/files/DiskFolderAccess.h"

#include "platform/files/DrivePaths.h"
#include "platform/files/FolderEntries.h"
#include "platform/runtime/RunTimeError.h"

#include <utility>

namespace {

NativeFolder resolve(const DriveMap& drives, const QString& folder)
{
    const std::optional<ProgramPath> path = ProgramPath::parse(folder);
    if (!path)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    return resolveFolder(drives, *path);
}

} // namespace

DiskFolderAccess::DiskFolderAccess(DriveMap drives)
    : drives_(std::move(drives))
{
}

QStringList DiskFolderAccess::driveNames() const
{
    return drives_.driveNames();
}

QString DiskFolderAccess::existingFolder(const QString& folder)
{
    return resolve(drives_, folder).programPath.text();
}

QStringList DiskFolderAccess::folderNames(const QString& folder)
{
    return entryNames(resolve(drives_, folder).path, EntryKind::Folder);
}

QStringList DiskFolderAccess::fileNames(const QString& folder)
{
    return entryNames(resolve(drives_, folder).path, EntryKind::File);
}

QString DiskFolderAccess::storedPath(const ProgramPath& path)
{
    // The leading :: selects the free function from DrivePaths, not this member of the same name.
    return ::storedPath(drives_, path).text();
}
