#pragma once

#include "selection/SelectionScope.h"

#include <functional>

class BusyGuard;

// The main window's drive list: the user's pick becomes the default drive, is saved with
// the settings, and the selection window opens at its root.
class DefaultDriveChoice {
public:
    DefaultDriveChoice(SelectionScope scope, BusyGuard& guard, std::function<void()> saveDefaults);

    void Drive1_Change();

private:
    SelectionScope scope_;
    BusyGuard& guard_;
    std::function<void()> saveDefaults_;
};
