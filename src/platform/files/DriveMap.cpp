#include "platform/files/DriveMap.h"

#include "platform/runtime/RunTimeError.h"

#include <QDir>
#include <QFile>

namespace {

constexpr char FirstLetter = 'C';
constexpr int LetterCount = 'Z' - FirstLetter + 1;

// The mount table writes blanks, tabs, line ends and backslashes in a mount point as
// a backslash and three octal digits.
QString decodedMountPoint(const QByteArray& field)
{
    QByteArray decoded;
    for (int i = 0; i < field.size(); ++i) {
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
    return QFile::decodeName(decoded);
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QStringList removableMounts(const QString& fileSystemRoot, const QByteArray& mountTable)
{
    const QString root = withSlash(fileSystemRoot);
    const QStringList mediaFolders{root + QStringLiteral("media/"), root + QStringLiteral("run/media/"),
                                   root + QStringLiteral("mnt/")};
    QStringList mounts;
    for (const QByteArray& line : mountTable.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const QString mountPoint = decodedMountPoint(fields.at(1));
        for (const QString& media : mediaFolders) {
            if (mountPoint.startsWith(media) && mountPoint.size() > media.size())
                mounts.append(mountPoint);
        }
    }
    mounts.sort();
    mounts.removeDuplicates();
    return mounts;
}

} // namespace

DriveMap::DriveMap(const QString& homeFolder, const QString& fileSystemRoot, const QByteArray& mountTable)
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
    return DriveMap(QDir::homePath(), QStringLiteral("/"), table);
}

QStringList DriveMap::driveNames() const
{
    QStringList names;
    for (int i = 0; i < roots_.size(); ++i)
        names.append(QString(QChar(FirstLetter + i).toLower()) + QLatin1Char(':'));
    return names;
}

QString DriveMap::rootOf(QChar letter) const
{
    const int index = letter.toUpper().unicode() - FirstLetter;
    if (index < 0 || index >= roots_.size())
        throw RunTimeError::withNumber(ErrorNumber::DeviceUnavailable);
    return roots_.at(index);
}
