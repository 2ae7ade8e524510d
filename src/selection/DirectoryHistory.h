#pragma once

#include <QString>

class FileAccess;
class HistoryBox;
struct Velkor1;

// The folders of the default drive the user has worked in: the list in the shared record,
// the history box that shows it and the history file that keeps it. The list holds at most
// 100 folders; further lines of the file are ignored and further folders not added.
class DirectoryHistory {
public:
    DirectoryHistory(Velkor1& state, HistoryBox& box, FileAccess& files);

    // Start-up: a history file that cannot be opened is created holding "C:\".
    void createFileIfMissing();
    // Start-up: fills the list and the box from the file, leaving out empty lines and
    // lines equal to the one before.
    void load();
    // First run: the file holds "C:\" alone again, while the list and the box keep what the
    // load gave them, for the next EXIT to write back.
    void resetFile();

    // An empty box is filled from the list again, its text the last folder.
    void fillEmptyBox();

    // The add rule: a folder below the default drive's root that is not listed in any letter
    // case is added in upper case and becomes the box's text. Returns the candidate, empty
    // when the folder was listed already.
    QString addFolder(const QString& path);
    // The folder list moved: the add rule, and the default path follows a folder on the
    // default drive.
    void followFolder(const QString& path);
    // EXIT: the add rule, then the list sorted, rid of repeats and written to the file,
    // and the box refilled from it with its text kept.
    void saveOnExit(const QString& path);

private:
    void writeFile(const QStringList& lines);
    void showLastFolder();

    Velkor1& state_;
    HistoryBox& box_;
    FileAccess& files_;
};
