#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// The program's drive letters on a system without them: C: is the user's home folder,
// D: the root of the file system, and E: onwards the removable media mounted under
// media/, run/media/ or mnt/ of that root, in sorted order.
class DriveMap {
public:
    // No drives at all: every drive letter is unavailable.
    DriveMap() = default;
    // Folders are native paths, as the system names them. The mount table is in the form of
    // /proc/mounts.
    DriveMap(const QByteArray& homeFolder, const QByteArray& fileSystemRoot, const QByteArray& mountTable);

    // This machine's drives: $HOME ("/" when it is not set), "/" and /proc/mounts as they stand now.
    static DriveMap ofThisMachine();

    // Each drive by its letter and a colon, in lower case ("c:", "d:", ...), in letter order.
    QStringList driveNames() const;
    // The native folder that stands for the drive; error 68 when no drive has the letter.
    QByteArray rootOf(QChar letter) const;

private:
    QList<QByteArray> roots_; // C: first
};
