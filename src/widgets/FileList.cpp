/*
 * Lists a folder's file names that match a wildcard pattern, taking them from FolderAccess.
 * setFolder and setPattern both end in show, which resolves the folder and filters the names, and
 * only then stores folder and pattern and refills the list.
 */
#include "widgets/FileList.h"

#include "platform/files/FolderAccess.h"
#include "platform/files/ProgramPath.h"
#include "widgets/Wildcard.h"

FileList::FileList(FolderAccess& folders, QWidget* parent)
    : QListWidget(parent), folders_(folders)
{
}

void FileList::setFolder(const QString& folder)
{
    show(folder, pattern_);
}

void FileList::setPattern(const QString& text)
{
    // Everything after the last backslash is the pattern: "Sub\*.TXT" gives folderEnd 4, folder
    // part "Sub\" and pattern "*.TXT"; with no backslash folderEnd is 0 and only the pattern
    // changes.
    const int folderEnd = text.lastIndexOf(QLatin1Char('\\')) + 1;
    const QString pattern = text.mid(folderEnd);
    if (folderEnd == 0) {
        show(folder_, pattern);
        return;
    }
    const QString folderPart = text.left(folderEnd);
    // A folder without a drive lies below the list's own folder.
    show(ProgramPath::hasDrive(folderPart) ? folderPart : folder_ + QLatin1Char('\\') + folderPart, pattern);
}

QString FileList::fileName() const
{
    const QListWidgetItem* item = currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

void FileList::show(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty()) {
        // No folder yet: only the pattern is kept.
        pattern_ = pattern;
        return;
    }
    const QString existing = folders_.existingFolder(folder);
    QStringList names;
    for (const QString& name : folders_.fileNames(existing)) {
        if (matchesWildcard(name, pattern))
            names.append(name);
    }
    folder_ = existing;
    pattern_ = pattern;
    clear();
    addItems(names);
}
