/*
 * Opens the selection window for one of the main window's text-file slots. VelkorDirectory_Click
 * records the slot, fills in defaults and brings the window up. For a slot other than the one last
 * shown, it also moves the folder list to the slot's folder and refreshes the window.
 * retryingDriveErrors wraps that move so a drive that is not ready offers Retry and Cancel; any
 * other failure is reported and the window hidden.
 */
#include "selection/TextFileDirectory.h"

#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/runtime/RunTimeError.h"
#include "selection/DirShow.h"
#include "selection/DirectoryHistory.h"
#include "widgets/FolderList.h"
#include "widgets/SelectionControls.h"
#include "selection/WindowFront.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QTimer>

namespace {

bool isDriveNotReady(int errorNumber)
{
    // A missing folder counts as a drive that is not ready, so a deleted slot folder also offers
    // Retry.
    return errorNumber == ErrorNumber::DeviceUnavailable || errorNumber == ErrorNumber::DiskNotReady
        || errorNumber == ErrorNumber::PathNotFound;
}

} // namespace

TextFileDirectory::TextFileDirectory(SelectionScope scope, ErrorNote& errorNote, BusyGuard& guard,
                                     DirectoryHistory& history)
    : scope_(scope), errorNote_(errorNote), guard_(guard), history_(history)
{
}

void TextFileDirectory::VelkorDirectory_Click(int index)
{
    if (!guard_.admit(GuardedAction::TextFileDirectory))
        return;
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    scope_.main.Timer1->stop();
    selection.FileSlot = index;
    selection.FilePattern = QStringLiteral("*.TXT");
    history_.fillEmptyBox();
    const auto slot = static_cast<std::size_t>(selection.FileSlot);
    // A slot with no folder yet starts at the default drive.
    if (selection.SlotFolder.at(slot).isEmpty())
        selection.SlotFolder.at(slot) = selection.DefaultDrive;
    errorNote_.setContext(selection.SlotFolder.at(slot));
    bringToFront(*window.VelkorDir);
    // Opened again for the same slot, the window shows what it showed when it was left.
    if (selection.FileSlot == selection.LastSlot)
        return;

    const auto prepare = [&] {
        const QString folder = selection.SlotFolder.at(slot);
        // A folder equal to the default drive leaves the folder list where it is. After Cancel the
        // rest is skipped and LastSlot is not updated, so the next click for this slot prepares it
        // again.
        if (folder != selection.DefaultDrive && !retryingDriveErrors([&] { window.Dir1->setPath(folder); }))
            return;
        window.Label1->clear();
        dirshow(scope_);
        selection.LastSlot = selection.FileSlot;
        selection.ShownFilePath = selection.SlotPath.at(slot);
    };
    scope_.reporter.trap(prepare, [&] { window.VelkorDir->hide(); });
}

bool TextFileDirectory::retryingDriveErrors(const std::function<void()>& step)
{
    SelectionPart& selection = scope_.selection;
    for (;;) {
        try {
            step();
            return true;
        } catch (const RunTimeError& error) {
            // Only drive-not-ready errors are retried; any other goes to the trap, which hides the
            // window.
            if (!isDriveNotReady(error.number()))
                throw;
            const QString advice = QStringLiteral("Drive not ready for\r") + errorNote_.lines().ErrorContext;
            errorNote_.setAdvice(advice);
            const MessageAnswer answer =
                scope_.desktop.messageBox(advice, MessageIcon::Exclamation, MessageButtons::RetryCancel);
            // Any answer other than Retry sends the slot back to the default drive.
            if (answer != MessageAnswer::Retry) {
                QString& folder = selection.SlotFolder.at(static_cast<std::size_t>(selection.FileSlot));
                folder = selection.DefaultDrive;
                errorNote_.setContext(folder);
                return false;
            }
        }
    }
}
