/*
 * Leaves the selection window in a fixed order. The history file is written from the folder list's
 * path first, then the settings are saved, then the main window takes the front and the focus.
 * Quit_Click runs the same steps inside the reporter's trap.
 */
#include "selection/SelectionExit.h"

#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "selection/DirectoryHistory.h"
#include "widgets/FolderList.h"
#include "widgets/SelectionControls.h"
#include "selection/WindowFront.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

#include <utility>

SelectionExit::SelectionExit(SelectionScope scope, const ActivityPart& activity, DirectoryHistory& history,
                             std::function<void()> saveDefaults)
    : scope_(scope), activity_(activity), history_(history), saveDefaults_(std::move(saveDefaults))
{
}

void SelectionExit::Quit_Click()
{
    scope_.reporter.trap([this] { leave(); });
}

void SelectionExit::leave()
{
    SelectionPart& selection = scope_.selection;
    MainControls& main = scope_.main;
    history_.saveOnExit(scope_.window.Dir1->path());
    saveDefaults_();
    bringToFront(*main.Velkor);
    (activity_.Mode == Modes::TextFile ? main.Start : main.ViewText)->setFocus();
    // The current slot returns to the slot the window last prepared.
    selection.FileSlot = selection.LastSlot;
}
