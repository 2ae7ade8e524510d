#pragma once

#include "selection/DefaultDriveChoice.h"
#include "selection/DirectoryHistory.h"
#include "selection/FilePicking.h"
#include "selection/FileViewing.h"
#include "selection/FolderNavigation.h"
#include "selection/SelectionExit.h"
#include "selection/SelectionScope.h"
#include "selection/TextFileDirectory.h"

#include <QString>
#include <functional>
#include <memory>

class BusyGuard;
class ErrorNote;
class FolderAccess;
struct ActivityPart;
class SelectionWindow;

// The text file selection: its window with every event wired, the folder history, the
// main window's handlers that open the window or show the chosen file, and the steps the
// start-up takes for them. The main window's drive list is filled with the drives here.
class TextFileSelection {
public:
    // The selection owns its part; it names its operations in the error note and reads the
    // mode for EXIT's focus. saveDefaults writes the settings file.
    TextFileSelection(SelectionPart& selection, ErrorNote& errorNote, const ActivityPart& activity,
                      MainControls& main, FileAccess& files, FolderAccess& folders, Desktop& desktop,
                      BusyGuard& guard, ErrorReporter& reporter, std::function<void()> saveDefaults);
    ~TextFileSelection();

    SelectionWindow& window() { return *window_; }
    // The history box's text, which the settings keep as the last folder.
    QString historyBoxText() const;

    // The main window's Text File Directory button.
    void VelkorDirectory_Click(int index) { directory_.VelkorDirectory_Click(index); }
    // The user's pick in the main window's drive list.
    void Drive1_Change() { driveChoice_.Drive1_Change(); }
    // The main window's View Text File button.
    void ViewText_Click() { viewing_.ViewText_Click(); }

    // Start-up: a missing history file is created.
    void createHistoryFileIfMissing() { history_.createFileIfMissing(); }
    // Start-up: the main window's drive list shows the default path's drive.
    void showDefaultDrive();
    // Start-up: the selection window's drive list goes to the default drive, its folder list
    // to the default path, each under the context that names it.
    void openStartFolders();
    // Start-up: the history is loaded; the box shows the last folder, slot 0 starts there.
    void loadHistory() { history_.load(); }
    // First run: the history file holds "C:\" alone again.
    void resetHistoryFile() { history_.resetFile(); }

private:
    void wireWindow();

    std::unique_ptr<SelectionWindow> window_;
    SelectionScope scope_;
    ErrorNote& errorNote_;
    DirectoryHistory history_;
    FolderNavigation navigation_;
    SelectionExit exit_;
    FilePicking picking_;
    FileViewing viewing_;
    TextFileDirectory directory_;
    DefaultDriveChoice driveChoice_;
};
