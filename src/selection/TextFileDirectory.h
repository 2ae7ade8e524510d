#pragma once

#include "selection/SelectionScope.h"

#include <functional>

class BusyGuard;
class DirectoryHistory;
class ErrorNote;

// The Text File Directory button: opens the selection window for a file slot. The window is
// prepared only when the slot differs from the one it was last prepared for.
class TextFileDirectory {
public:
    TextFileDirectory(SelectionScope scope, ErrorNote& errorNote, BusyGuard& guard, DirectoryHistory& history);

    void VelkorDirectory_Click(int index);

private:
    // Runs a step, offering Retry and Cancel while its drive is not ready; false on Cancel.
    bool retryingDriveErrors(const std::function<void()>& step);

    SelectionScope scope_;
    ErrorNote& errorNote_;
    BusyGuard& guard_;
    DirectoryHistory& history_;
};
