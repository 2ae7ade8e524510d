#pragma once

#include "selection/SelectionScope.h"

class DirectoryHistory;
class ErrorNote;

// Moving about the selection window: the drive list, the folder list and the history box.
class FolderNavigation {
public:
    FolderNavigation(SelectionScope scope, ErrorNote& errorNote, DirectoryHistory& history);

    // The drive list changed: another drive opens at its current folder, the default drive
    // at the history box's folder. A failure is reported and the list returns to the
    // default drive.
    void Drive1_Change();
    // The folder list changed: the file list follows it and the history learns the folder;
    // a folder whose name the history cannot keep is shown, with a note on the message line
    // that stays while that folder is shown.
    // Failures reach the code whose assignment made the change.
    void Dir1_Change();
    // The user picked a folder in the history box; a failure names the folder.
    void Combo1_Click();

private:
    SelectionScope scope_;
    ErrorNote& errorNote_;
    DirectoryHistory& history_;
};
