#pragma once

#include "platform/files/DriveMap.h"
#include "platform/files/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The program's text files on the real disk. Bare names live in the working folder and are
// matched without regard to letter case; drive paths ("C:\TEXTS\A.TXT") go through the drive
// map, each name matched the same way. Readers and writers may outlive this object.
class DiskFileAccess : public FileAccess {
public:
    // The working folder is a native path, as the system names it.
    explicit DiskFileAccess(const QByteArray& workingFolder, DriveMap drives = {});

    std::unique_ptr<TextReader> openForReading(const QString& name) override;
    std::unique_ptr<TextWriter> createForWriting(const QString& name) override;
    std::unique_ptr<TextWriter> replaceWhole(const QString& name) override;
    qint64 fileLength(const QString& name, bool createIfMissing) override;
    QByteArray nativePath(const QString& name) override;
    int openCount() const override;

private:
    // Where a name is on disk: a drive path through the drive map; a bare name in the working
    // folder, the existing file of that name in any case if there is one; a name with '/' as a
    // native path.
    QByteArray nativePathFor(const QString& name) const;

    QByteArray workingFolder_;
    DriveMap drives_;
    std::shared_ptr<int> openFiles_;
};
