#pragma once

#include "selection/SelectionScope.h"

#include <QString>

class BusyGuard;
class ErrorNote;

// Shows a text file in the user's text editor: the chosen file from the main window,
// the notes on the selection window from that window.
class FileViewing {
public:
    FileViewing(SelectionScope scope, ErrorNote& errorNote, BusyGuard& guard);

    // View Text File on the main window: the current slot's file.
    void ViewText_Click();
    // NOTES on the selection window: the notes file beside the program's other files.
    void Notes_Click();

private:
    // The file must be there to be read; the editor is not waited for.
    void showInEditor(const QString& name);

    SelectionScope scope_;
    ErrorNote& errorNote_;
    BusyGuard& guard_;
};
