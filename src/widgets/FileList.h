#pragma once

#include <QListWidget>

class FolderAccess;

// A file list: the files of its folder whose names match its pattern, sorted.
// The selected item is a file name without its folder.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(FolderAccess& folders, QWidget* parent = nullptr);

    // The folder in the program's form ("C:\Texts", "C:\" for a root); empty until first set.
    QString folder() const { return folder_; }
    QString pattern() const { return pattern_; }
    // Moves the list to the folder and lists it again.
    void setFolder(const QString& folder);
    // Takes a wildcard text as the pattern and lists again. A text that begins with a folder
    // path ("C:\*.TXT") also moves the list to that folder.
    void setPattern(const QString& text);
    // The selected file's name as listed; empty when none is selected.
    QString fileName() const;

private:
    // Lists the folder before taking it, so that a failure leaves the list as it was.
    void show(const QString& folder, const QString& pattern);

    FolderAccess& folders_;
    QString folder_;
    QString pattern_ = QStringLiteral("*");
};
