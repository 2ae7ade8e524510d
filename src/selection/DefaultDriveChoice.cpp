/*
 * Handles a pick in the main window's drive list once the busy guard admits it. The picked drive's
 * root becomes the default drive and default path, and is added to the history box. Inside the
 * reporter's trap, the selection window's drive and folder lists move there, the settings are
 * saved, and the window comes to the front refreshed for slot 0.
 */
#include "selection/DefaultDriveChoice.h"

#include "core/BusyGuard.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "selection/DirShow.h"
#include "widgets/DriveList.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/SelectionControls.h"
#include "selection/WindowFront.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QComboBox>
#include <utility>

DefaultDriveChoice::DefaultDriveChoice(SelectionScope scope, BusyGuard& guard, std::function<void()> saveDefaults)
    : scope_(scope), guard_(guard), saveDefaults_(std::move(saveDefaults))
{
}

void DefaultDriveChoice::Drive1_Change()
{
    if (!guard_.admit(GuardedAction::DriveChange))
        return;
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    selection.FileSlot = 0;
    selection.FilePattern = QStringLiteral("*.TXT");
    const QString drive = scope_.main.Drive1->currentText();
    // Only the first two characters are kept and a backslash added, so text beginning "d:" gives
    // "D:\".
    selection.DefaultDrive = drive.left(2).toUpper() + QLatin1Char('\\');
    selection.DefaultPath = selection.DefaultDrive;
    // Into the box alone, even when it is there already; the next EXIT refills the box.
    window.Combo1->addSorted(selection.DefaultPath);
    scope_.reporter.trap([&] {
        window.Drive1->setDrive(drive);
        window.Dir1->setPath(selection.DefaultPath);
        // Slot 0 becomes the last slot before the settings are saved, so the saved settings record
        // it.
        selection.LastSlot = 0;
        saveDefaults_();
        selection.FileSlot = 0;
        // The file list moves to the new drive's root with this pattern.
        selection.FilePattern = selection.DefaultPath + QStringLiteral("*.TXT");
        bringToFront(*window.VelkorDir);
        dirshow(scope_);
        scope_.main.Label9->setText(selection.SlotName.at(static_cast<std::size_t>(selection.FileSlot)));
    });
}
