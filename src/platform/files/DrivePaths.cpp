#include "platform/files/DrivePaths.h"

#include "platform/files/DriveMap.h"
#include "platform/files/FolderEntries.h"
#include "platform/runtime/RunTimeError.h"

#include <QFile>

namespace {

QByteArray existingRoot(const DriveMap& drives, QChar letter)
{
    const QByteArray root = QFile::encodeName(drives.rootOf(letter));
    try {
        requireFolder(root);
    } catch (const RunTimeError&) {
        // A drive whose medium has gone is not ready rather than missing.
        throw RunTimeError::withNumber(ErrorNumber::DiskNotReady);
    }
    return root;
}

} // namespace

NativeFolder resolveFolder(const DriveMap& drives, const ProgramPath& folder)
{
    NativeFolder resolved{existingRoot(drives, folder.drive), {folder.drive, {}}};
    for (const QString& name : folder.names) {
        const QByteArray entry = entryMatching(resolved.path, name);
        resolved.path = entryPath(resolved.path, entry);
        requireFolder(resolved.path);
        resolved.programPath.names.append(QFile::decodeName(entry));
    }
    return resolved;
}

QByteArray nativeFilePath(const DriveMap& drives, const QString& programPath)
{
    const std::optional<ProgramPath> path = ProgramPath::parse(programPath);
    if (!path)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    ProgramPath folder = *path;
    if (folder.names.isEmpty())
        return resolveFolder(drives, folder).path;
    const QString fileName = folder.names.takeLast();
    const QByteArray nativeFolder = resolveFolder(drives, folder).path;
    return entryPath(nativeFolder, entryMatching(nativeFolder, fileName));
}
