#include "selection/SelectionExit.h"

#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "selection/DirectoryHistory.h"
#include "widgets/FolderList.h"
#include "widgets/SelectionControls.h"
#include "selection/WindowFront.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

#include <utility>

SelectionExit::SelectionExit(SelectionScope scope, DirectoryHistory& history, std::function<void()> saveDefaults)
    : scope_(scope), history_(history), saveDefaults_(std::move(saveDefaults))
{
}

void SelectionExit::Quit_Click()
{
    scope_.reporter.trap([this] { leave(); });
}

void SelectionExit::leave()
{
    Velkor1& state = scope_.state;
    MainControls& main = scope_.main;
    history_.saveOnExit(scope_.window.Dir1->path());
    saveDefaults_();
    bringToFront(*main.Velkor);
    (state.Mode == Modes::TextFile ? main.Start : main.ViewText)->setFocus();
    state.FileSlot = state.LastSlot;
}
