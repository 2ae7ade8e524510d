/*
 * Builds the list of drive roots: the home folder, the file system root, then the mount points
 * that a mount table shows under the root's media folders. Letters from C: onward index into that
 * list, and roots that would go past Z: are dropped.
 */
#include "platform/files/DriveMap.h"

#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <algorithm>

namespace {

constexpr char FirstLetter = 'C';
// C through Z is 24 letters, so there are at most 24 roots.
constexpr int LetterCount = 'Z' - FirstLetter + 1;

// The mount table writes blanks, tabs, line ends and backslashes in a mount point as
// a backslash and three octal digits.
QByteArray decodedMountPoint(const QByteArray& field)
{
    QByteArray decoded;
    for (int i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail, or digits that are not
        // octal, are copied as they stand. For example, 'My\040Disk' becomes 'My Disk'.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                decoded.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        decoded.append(field.at(i));
    }
    return decoded;
}

QByteArray withSlash(const QByteArray& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

QList<QByteArray> removableMounts(const QByteArray& fileSystemRoot, const QByteArray& mountTable)
{
    const QByteArray root = withSlash(fileSystemRoot);
    const QList<QByteArray> mediaFolders{root + "media/", root + "run/media/", root + "mnt/"};
    QList<QByteArray> mounts;
    for (const QByteArray& line : mountTable.split('\n')) {
        // simplified() folds runs of whitespace to single blanks, so the split gives the fields in
        // order; the mount point is the second.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const QByteArray mountPoint = decodedMountPoint(fields.at(1));
        for (const QByteArray& media : mediaFolders) {
            // Only points strictly below a media folder count, so '/mnt/' itself is not a drive.
            if (mountPoint.startsWith(media) && mountPoint.size() > media.size())
                mounts.append(mountPoint);
        }
    }
    // Sorting and then dropping adjacent duplicates gives a mount point one letter even when the
    // table lists it twice.
    std::sort(mounts.begin(), mounts.end());
    mounts.erase(std::unique(mounts.begin(), mounts.end()), mounts.end());
    return mounts;
}

} // namespace

DriveMap::DriveMap(const QByteArray& homeFolder, const QByteArray& fileSystemRoot, const QByteArray& mountTable)
    : roots_({homeFolder, fileSystemRoot})
{
    roots_.append(removableMounts(fileSystemRoot, mountTable));
    if (roots_.size() > LetterCount)
        roots_.erase(roots_.begin() + LetterCount, roots_.end());
}

DriveMap DriveMap::ofThisMachine()
{
    QFile mounts(QStringLiteral("/proc/mounts"));
    // Without a mount table there are no removable drives, only C: and D:.
    const QByteArray table = mounts.open(QIODevice::ReadOnly) ? mounts.readAll() : QByteArray();
    const QByteArray home = qgetenv("HOME");
    return DriveMap(home.isEmpty() ? QByteArray("/") : home, "/", table);
}

QStringList DriveMap::driveNames() const
{
    QStringList names;
    for (int i = 0; i < roots_.size(); ++i)
        names.append(QString(QChar(FirstLetter + i).toLower()) + QLatin1Char(':'));
    return names;
}

QByteArray DriveMap::rootOf(QChar letter) const
{
    // Case is ignored: 'e' and 'E' both give index 2, the first removable mount.
    const int index = letter.toUpper().unicode() - FirstLetter;
    if (index < 0 || index >= roots_.size())
        throw RunTimeError::withNumber(ErrorNumber::DeviceUnavailable);
    return roots_.at(index);
}
