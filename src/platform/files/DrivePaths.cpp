/*
 * Turns program paths into native ones by walking each name down from the drive's root and
 * matching each entry without regard to case. resolveFolder requires each step to be a folder.
 * storedPath chooses the form of each name to keep. nativeFilePath resolves the folders and
 * matches the last name without requiring that it exist.
 */
#include "platform/files/DrivePaths.h"

#include "platform/files/DriveMap.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/StoredNames.h"
#include "platform/runtime/RunTimeError.h"

namespace {

QByteArray existingRoot(const DriveMap& drives, QChar letter)
{
    const QByteArray root = drives.rootOf(letter);
    try {
        requireFolder(root);
    } catch (const RunTimeError&) {
        // A drive whose medium has gone is not ready rather than missing.
        throw RunTimeError::withNumber(ErrorNumber::DiskNotReady);
    }
    return root;
}

// The name as the program keeps it inside a native folder, and the entry it stands for.
QString storedName(const QByteArray& folder, const QString& name, QByteArray& entry)
{
    if (!isStorableName(name))
        throw badFileName();
    entry = entryMatching(folder, name);
    const QString upper = name.toUpper();
    // An entry not there yet (a file about to be created) takes the upper-case name.
    if (isStorableName(upper) && (!entryExists(folder, entry) || entryMatching(folder, upper) == entry))
        return upper;
    return name;
}

} // namespace

NativeFolder resolveFolder(const DriveMap& drives, const ProgramPath& folder)
{
    NativeFolder resolved{existingRoot(drives, folder.drive), {folder.drive, {}}};
    for (const QString& name : folder.names) {
        const QByteArray entry = entryMatching(resolved.path, name);
        resolved.path = entryPath(resolved.path, entry);
        requireFolder(resolved.path);
        resolved.programPath.names.append(entryText(entry));
    }
    return resolved;
}

ProgramPath storedPath(const DriveMap& drives, const ProgramPath& path)
{
    ProgramPath stored{path.drive, {}};
    QByteArray folder = existingRoot(drives, path.drive);
    for (int i = 0; i < path.names.size(); ++i) {
        QByteArray entry;
        stored.names.append(storedName(folder, path.names.at(i), entry));
        folder = entryPath(folder, entry);
        // Every name except the last must be a folder; the last may be a file.
        if (i + 1 < path.names.size())
            requireFolder(folder);
    }
    return stored;
}

QByteArray nativeFilePath(const DriveMap& drives, const QString& programPath)
{
    const std::optional<ProgramPath> path = ProgramPath::parse(programPath);
    if (!path)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    ProgramPath folder = *path;
    // A path with no names, such as 'C:\', names the drive's root folder.
    if (folder.names.isEmpty())
        return resolveFolder(drives, folder).path;
    const QString fileName = folder.names.takeLast();
    const QByteArray nativeFolder = resolveFolder(drives, folder).path;
    return entryPath(nativeFolder, entryMatching(nativeFolder, fileName));
}
