#include "selection/DefaultDriveChoice.h"

#include "core/BusyGuard.h"
#include "core/Velkor1.h"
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
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    state.FileSlot = 0;
    state.FilePattern = QStringLiteral("*.TXT");
    const QString drive = scope_.main.Drive1->currentText();
    state.DefaultDrive = drive.left(2).toUpper() + QLatin1Char('\\');
    state.DefaultPath = state.DefaultDrive;
    // Into the box alone, even when it is there already; the next EXIT refills the box.
    window.Combo1->addSorted(state.DefaultPath);
    scope_.reporter.trap([&] {
        window.Drive1->setDrive(drive);
        window.Dir1->setPath(state.DefaultPath);
        state.LastSlot = 0;
        saveDefaults_();
        state.FileSlot = 0;
        // The file list moves to the new drive's root with this pattern.
        state.FilePattern = state.DefaultPath + QStringLiteral("*.TXT");
        bringToFront(*window.VelkorDir);
        dirshow(scope_);
        scope_.main.Label9->setText(state.SlotName.at(static_cast<std::size_t>(state.FileSlot)));
    });
}
