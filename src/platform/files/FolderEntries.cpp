/*
 * Lists native folder entries with readdir and finds them by name ignoring case, reading each
 * entry's bytes as UTF-8 or, failing that, as Latin-1. The directory handle is closed by its
 * deleter whether the listing finishes or throws. A missing folder, or a non-folder, becomes path
 * not found; other errno values pass through.
 */
#include "platform/files/FolderEntries.h"

#include "platform/files/NameOrder.h"
#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

using FolderHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

FolderHandle openFolder(const QByteArray& folder)
{
    DIR* directory = ::opendir(folder.constData());
    if (directory == nullptr)
        throwFolderFailure(errno);
    return FolderHandle(directory, &::closedir);
}

std::vector<QByteArray> allEntries(const QByteArray& folder)
{
    const FolderHandle directory = openFolder(folder);
    std::vector<QByteArray> entries;
    // readdir includes '.' and '..'. entryMatching compares them like any other name, and
    // entryNames drops them along with the other dot names.
    while (const dirent* entry = ::readdir(directory.get()))
        entries.emplace_back(entry->d_name);
    return entries;
}

bool isKind(const QByteArray& path, EntryKind kind)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return false; // a dangling link is neither
    return kind == EntryKind::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}

} // namespace

void throwFolderFailure(int errnoValue)
{
    if (errnoValue == ENOENT || errnoValue == ENOTDIR)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    throw RunTimeError::fromErrno(errnoValue);
}

void requireFolder(const QByteArray& folder)
{
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0)
        throwFolderFailure(errno);
    if (!S_ISDIR(status.st_mode))
        throwFolderFailure(ENOTDIR);
}

QString entryText(const QByteArray& entry)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(entry);
    // The stateless decoder flags invalid input; the single byte 0xE9 is not valid UTF-8, so it
    // shows as 'é' by Latin-1.
    return utf8.hasError() ? QString::fromLatin1(entry) : text;
}

QString pathText(const QByteArray& path)
{
    QStringList names;
    for (const QByteArray& name : path.split('/'))
        names.append(entryText(name));
    return names.join(QLatin1Char('/'));
}

bool entryExists(const QByteArray& folder, const QByteArray& entry)
{
    struct stat status {};
    // lstat is used so that a dangling link still counts as present.
    return ::lstat(entryPath(folder, entry).constData(), &status) == 0;
}

QByteArray entryMatching(const QByteArray& folder, const QString& name)
{
    std::vector<QByteArray> matches;
    for (const QByteArray& entry : allEntries(folder)) {
        if (entryText(entry).compare(name, Qt::CaseInsensitive) == 0)
            matches.push_back(entry);
    }
    const QByteArray exactName = QFile::encodeName(name);
    // The name's own bytes win when they exist exactly or when nothing matches. Otherwise the
    // smallest bytes win, so 'README' is chosen over 'Readme'.
    if (matches.empty() || std::find(matches.begin(), matches.end(), exactName) != matches.end())
        return exactName;
    return *std::min_element(matches.begin(), matches.end());
}

QStringList entryNames(const QByteArray& folder, EntryKind kind)
{
    QStringList names;
    for (const QByteArray& entry : allEntries(folder)) {
        // isKind follows links through stat, so a link to a folder is listed as a folder.
        if (!entry.startsWith('.') && isKind(entryPath(folder, entry), kind))
            names.append(entryText(entry));
    }
    std::sort(names.begin(), names.end(), sortsBefore);
    return names;
}

QByteArray entryPath(const QByteArray& folder, const QByteArray& entry)
{
    return folder.endsWith('/') ? folder + entry : folder + '/' + entry;
}
