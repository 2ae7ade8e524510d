#pragma once

#include "selection/SelectionScope.h"

#include <functional>

class ErrorNote;

// Clicks in the file list and the file-name box: a click shows a file's details, a
// double-click chooses it for the current slot and leaves the window.
class FilePicking {
public:
    // Leaving the window is EXIT's; its failures are reported here.
    FilePicking(SelectionScope scope, ErrorNote& errorNote, std::function<void()> exitWindow);

    void File1_Click();
    void File1_DblClick();
    void Text1_DblClick();

private:
    SelectionScope scope_;
    ErrorNote& errorNote_;
    std::function<void()> exitWindow_;
};
