/*
 * Shows one open folder as an indented list of its root, each folder down to it, then its
 * subfolders, each item holding its full path under PathRole. setPath resolves the text through
 * FolderAccess and remembers each drive's last open folder; only when the folder changed does it
 * redraw and run the handler.
 */
#include "widgets/FolderList.h"

#include "platform/files/FolderAccess.h"
#include "platform/files/ProgramPath.h"

#include <QStyle>
#include <utility>

namespace {

constexpr int PathRole = Qt::UserRole;

bool isDriveName(const QString& text)
{
    return text.size() == 2 && ProgramPath::hasDrive(text);
}

} // namespace

FolderList::FolderList(FolderAccess& folders, QWidget* parent)
    : QListWidget(parent), folders_(folders)
{
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit chosen(item->data(PathRole).toString()); });
}

void FolderList::setPath(const QString& text)
{
    if (text.isEmpty())
        return;
    QString wanted = text;
    // A bare drive name such as "C:" goes to the folder recorded for its letter, or else to the
    // root "C:\".
    if (isDriveName(text)) {
        const auto current = currentFolders_.find(text.at(0).toUpper());
        wanted = current != currentFolders_.end() ? current->second : text + QLatin1Char('\\');
    }
    const QString folder = folders_.existingFolder(wanted);
    if (folder == path_)
        return;
    const QStringList subfolders = folders_.folderNames(folder);
    path_ = folder;
    currentFolders_[folder.at(0)] = folder;
    showFolder(folder, subfolders);
    if (changeHandler_)
        changeHandler_();
}

void FolderList::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
}

void FolderList::showFolder(const QString& path, const QStringList& subfolders)
{
    clear();
    // Rows are built from the top: the names are emptied to give the root, then put back one at a
    // time, so "C:\Texts\Old" gives "C:\" at depth 0, Texts at 1 and Old at 2, with Old made
    // current.
    ProgramPath above = *ProgramPath::parse(path);
    const QStringList names = above.names;
    above.names.clear();
    addFolderItem(above.text(), above.text(), 0, true);
    for (int depth = 0; depth < names.size(); ++depth) {
        above.names.append(names.at(depth));
        addFolderItem(names.at(depth), above.text(), depth + 1, true);
    }
    setCurrentRow(count() - 1);
    for (const QString& name : subfolders) {
        ProgramPath below = above;
        below.names.append(name);
        addFolderItem(name, below.text(), names.size() + 1, false);
    }
}

void FolderList::addFolderItem(const QString& name, const QString& path, int depth, bool open)
{
    const QIcon icon = style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    auto* item = new QListWidgetItem(icon, QString(2 * depth, QLatin1Char(' ')) + name, this);
    item->setData(PathRole, path);
}
