/*
 * Handles the selection window's drive list, folder list and history box. The drive and history
 * handlers move the folder list inside the reporter's trap and refresh the window through dirshow.
 * The folder list handler runs bare: it passes the folder to DirectoryHistory::followFolder and
 * sets the message line from the answer.
 */
#include "selection/FolderNavigation.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "selection/DirShow.h"
#include "selection/DirectoryHistory.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/SelectionControls.h"
#include "widgets/ColourLabel.h"

FolderNavigation::FolderNavigation(SelectionScope scope, ErrorNote& errorNote, DirectoryHistory& history)
    : scope_(scope), errorNote_(errorNote), history_(history)
{
}

void FolderNavigation::Drive1_Change()
{
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    const auto steps = [&] {
        errorNote_.setContext(QStringLiteral("Problem Trying to Change Drive"));
        const QString drive = window.Drive1->drive().toUpper();
        // Only drive letters are compared, so "c:" matches the default "C:\".
        const bool defaultDrive = selection.DefaultDrive.left(1) == drive.left(1);
        // Any folder part of the earlier pattern is dropped: ".TXT" gives "*.TXT".
        selection.FilePattern = QStringLiteral("*") + selection.FileExt;
        window.Dir1->setPath(defaultDrive ? window.Combo1->text() : drive);
        dirshow(scope_);
        errorNote_.clearContext();
    };
    // Going back runs this handler again for the default drive; a drive that is there
    // already is no change, so it goes back once at most.
    const auto backToDefault = [&] { scope_.reporter.trap([&] { window.Drive1->setDrive(selection.DefaultDrive); }); };
    scope_.reporter.trap(steps, backToDefault);
}

void FolderNavigation::Dir1_Change()
{
    SelectionControls& window = scope_.window;
    // Cleared only after both steps, so a throwing step leaves the context set for whoever reports
    // the failure.
    errorNote_.setContext(QStringLiteral("Problem Trying to Change Directory Path"));
    window.File1->setFolder(window.Dir1->path());
    // The note speaks of the folder shown, so it goes with the folder.
    const bool kept = history_.followFolder(window.Dir1->path());
    window.Label1->setText(kept ? QString() : QStringLiteral("History cannot keep this folder's name"));
    errorNote_.clearContext();
}

void FolderNavigation::Combo1_Click()
{
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    scope_.reporter.trap([&] {
        // The drive list is set before the folder list, so the two agree on the drive.
        window.Drive1->setDrive(selection.DefaultDrive);
        errorNote_.setContext(window.Combo1->text());
        window.Dir1->setPath(window.Combo1->text());
        selection.LastFolder = window.Combo1->text();
        selection.DefaultPath = window.Combo1->text();
        dirshow(scope_);
        errorNote_.clearContext();
    });
}
