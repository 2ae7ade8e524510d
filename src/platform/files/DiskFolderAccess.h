#pragma once

#include "platform/files/DriveMap.h"
#include "platform/files/FolderAccess.h"

// The drives and folders of the real disk, through the drive map.
class DiskFolderAccess : public FolderAccess {
public:
    explicit DiskFolderAccess(DriveMap drives);

    QStringList driveNames() const override;
    QString existingFolder(const QString& folder) override;
    QStringList folderNames(const QString& folder) override;
    QStringList fileNames(const QString& folder) override;
    QString storedPath(const ProgramPath& path) override;

private:
    DriveMap drives_;
};
