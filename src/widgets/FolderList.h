#pragma once

#include <QChar>
#include <QListWidget>
#include <functional>
#include <map>

class FolderAccess;

// A folder list: the open folder with the folders above it and the folders in it. Its value,
// path(), is the open folder in the program's form ("C:\Texts"). The value changes only
// through setPath, which runs the change handler before it returns, so that a failure of the
// handler reaches the code that made the change. A double-click by the user is offered as
// chosen().
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(FolderAccess& folders, QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Opens the folder; a drive name alone ("C:") opens that drive's current folder, which is
    // its root until another of its folders has been open. An empty text changes nothing. A
    // folder that cannot be read raises its error and leaves the list as it was. The change
    // handler runs when the folder is another than before.
    void setPath(const QString& text);
    void setChangeHandler(std::function<void()> handler);

signals:
    // The user double-clicked the folder with this path.
    void chosen(const QString& path);

private:
    void showFolder(const QString& path, const QStringList& subfolders);
    void addFolderItem(const QString& name, const QString& path, int depth, bool open);

    FolderAccess& folders_;
    std::function<void()> changeHandler_;
    QString path_;
    std::map<QChar, QString> currentFolders_; // by upper-case drive letter
};
