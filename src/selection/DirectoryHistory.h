#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class FileAccess;
class FolderAccess;
class ErrorNote;
class HistoryBox;
struct SelectionPart;

// The folders of the default drive the user has worked in: the list in the selection's part,
// the history box that shows it and the history file that keeps it. The list holds at most
// 100 folders: further lines of the file are ignored, and a folder added to a full list takes
// the place of the one least recently added or visited (those of the file count as older
// than any of this run, in the order of the file). A folder is kept under its stored path
// (FolderAccess::storedPath); one whose name the file cannot hold is left out.
class DirectoryHistory {
public:
    DirectoryHistory(SelectionPart& selection, ErrorNote& errorNote, HistoryBox& box, FileAccess& files,
                     FolderAccess& folders);

    // Start-up: a missing history file is created holding "C:\"; one that is there but cannot
    // be read is left as it is and its error raised.
    void createFileIfMissing();
    // Start-up: fills the list and the box from the file, leaving out empty lines and
    // lines equal to the one before.
    void load();
    // First run: the file holds "C:\" alone again, while the list and the box keep what the
    // load gave them, for the next EXIT to write back.
    void resetFile();

    // An empty box is filled from the list again, its text the last folder.
    void fillEmptyBox();

    // The add rule: a folder below the default drive's root that is not listed becomes the
    // box's text and is added under its stored path, upper case where that names the folder
    // (an entry upper-cased equal to it counts as listed). Returns the candidate, empty when
    // the folder was listed already; none when its name cannot be kept, and nothing changes.
    std::optional<QString> addFolder(const QString& path);
    // The folder list moved: the add rule, and the default path follows a folder on the
    // default drive. False when the folder's name cannot be kept.
    bool followFolder(const QString& path);
    // EXIT: the add rule, then the list sorted, rid of repeats and written to the file,
    // and the box refilled from it with its text kept.
    void saveOnExit(const QString& path);

private:
    // The folder's stored path; none when its name cannot be kept. A folder that can no
    // longer be looked at (gone since it was listed) keeps its path in upper case.
    std::optional<QString> storedFolder(const QString& path) const;
    void append(const QString& entry);
    // Takes the least recently used entry out of the list and the box.
    void dropLeastRecent();
    void writeFile(const QStringList& lines);
    void showLastFolder();

    SelectionPart& selection_;
    ErrorNote& errorNote_;
    HistoryBox& box_;
    FileAccess& files_;
    FolderAccess& folders_;
    QStringList recency_; // the list's entries, each once, least recently used first
};
