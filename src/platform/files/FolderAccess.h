#pragma once

#include "platform/files/ProgramPath.h"

#include <QString>
#include <QStringList>

// The drives and folders the selection window browses, in the program's path form
// ("C:\TEXTS"). Every failure throws RunTimeError.
class FolderAccess {
public:
    virtual ~FolderAccess() = default;
    // Each drive by its letter and a colon, in lower case ("c:", "d:"), in letter order.
    virtual QStringList driveNames() const = 0;
    // The folder's path with each name as it stands on disk: "C:\" for a root, "C:\Texts"
    // below it. Error 68 for a drive that does not exist, 76 for a folder that does not.
    virtual QString existingFolder(const QString& folder) = 0;
    // The names of the folder's subfolders, and of its files, sorted without regard to case.
    virtual QStringList folderNames(const QString& folder) = 0;
    virtual QStringList fileNames(const QString& folder) = 0;
    // The path as the program keeps it in its settings and history, for a folder or file
    // given with each name as listed: upper case where that still names the same entry, the
    // listed name where it would not. Error 64 (Bad file name) for a name that cannot be kept.
    virtual QString storedPath(const ProgramPath& path) = 0;
};
