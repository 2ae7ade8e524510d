#include "selection/FolderNavigation.h"

#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "selection/DirShow.h"
#include "selection/DirectoryHistory.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/SelectionControls.h"
#include "widgets/ColourLabel.h"

FolderNavigation::FolderNavigation(SelectionScope scope, DirectoryHistory& history)
    : scope_(scope), history_(history)
{
}

void FolderNavigation::Drive1_Change()
{
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    const auto steps = [&] {
        state.ErrorContext = QStringLiteral("Problem Trying to Change Drive");
        const QString drive = window.Drive1->drive().toUpper();
        const bool defaultDrive = state.DefaultDrive.left(1) == drive.left(1);
        state.FilePattern = QStringLiteral("*") + state.FileExt;
        window.Dir1->setPath(defaultDrive ? window.Combo1->text() : drive);
        dirshow(scope_);
        state.ErrorContext.clear();
    };
    // Going back runs this handler again for the default drive; a drive that is there
    // already is no change, so it goes back once at most.
    const auto backToDefault = [&] { scope_.reporter.trap([&] { window.Drive1->setDrive(state.DefaultDrive); }); };
    scope_.reporter.trap(steps, backToDefault);
}

void FolderNavigation::Dir1_Change()
{
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    state.ErrorContext = QStringLiteral("Problem Trying to Change Directory Path");
    window.File1->setFolder(window.Dir1->path());
    // The note speaks of the folder shown, so it goes with the folder.
    const bool kept = history_.followFolder(window.Dir1->path());
    window.Label1->setText(kept ? QString() : QStringLiteral("History cannot keep this folder's name"));
    state.ErrorContext.clear();
}

void FolderNavigation::Combo1_Click()
{
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    scope_.reporter.trap([&] {
        window.Drive1->setDrive(state.DefaultDrive);
        state.ErrorContext = window.Combo1->text();
        window.Dir1->setPath(window.Combo1->text());
        state.LastFolder = window.Combo1->text();
        state.DefaultPath = window.Combo1->text();
        dirshow(scope_);
        state.ErrorContext.clear();
    });
}
