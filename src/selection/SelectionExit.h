#pragma once

#include "selection/SelectionScope.h"

#include <functional>

class DirectoryHistory;
struct ActivityPart;

// EXIT: the history is saved, the settings written, and the main window comes to the
// front with the focus on the button the user most likely wants next, which depends on the
// mode that runs. The selection window stays open behind it.
class SelectionExit {
public:
    SelectionExit(SelectionScope scope, const ActivityPart& activity, DirectoryHistory& history,
                  std::function<void()> saveDefaults);

    // The EXIT button: failures are reported here.
    void Quit_Click();
    // The steps alone, for a caller that reports failures itself.
    void leave();

private:
    SelectionScope scope_;
    const ActivityPart& activity_;
    DirectoryHistory& history_;
    std::function<void()> saveDefaults_;
};
