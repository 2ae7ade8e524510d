#include "selection/TextFileDirectory.h"

#include "core/BusyGuard.h"
#include "core/Velkor1.h"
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
    return errorNumber == ErrorNumber::DeviceUnavailable || errorNumber == ErrorNumber::DiskNotReady
        || errorNumber == ErrorNumber::PathNotFound;
}

} // namespace

TextFileDirectory::TextFileDirectory(SelectionScope scope, BusyGuard& guard, DirectoryHistory& history)
    : scope_(scope), guard_(guard), history_(history)
{
}

void TextFileDirectory::VelkorDirectory_Click(int index)
{
    if (!guard_.admit(GuardedAction::TextFileDirectory))
        return;
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    scope_.main.Timer1->stop();
    state.FileSlot = index;
    state.FilePattern = QStringLiteral("*.TXT");
    history_.fillEmptyBox();
    const auto slot = static_cast<std::size_t>(state.FileSlot);
    if (state.SlotFolder.at(slot).isEmpty())
        state.SlotFolder.at(slot) = state.DefaultDrive;
    state.ErrorContext = state.SlotFolder.at(slot);
    bringToFront(*window.VelkorDir);
    // Opened again for the same slot, the window shows what it showed when it was left.
    if (state.FileSlot == state.LastSlot)
        return;

    const auto prepare = [&] {
        const QString folder = state.SlotFolder.at(slot);
        if (folder != state.DefaultDrive && !retryingDriveErrors([&] { window.Dir1->setPath(folder); }))
            return;
        window.Label1->clear();
        dirshow(scope_);
        state.LastSlot = state.FileSlot;
        state.ShownFilePath = state.SlotPath.at(slot);
    };
    scope_.reporter.trap(prepare, [&] { window.VelkorDir->hide(); });
}

bool TextFileDirectory::retryingDriveErrors(const std::function<void()>& step)
{
    Velkor1& state = scope_.state;
    for (;;) {
        try {
            step();
            return true;
        } catch (const RunTimeError& error) {
            if (!isDriveNotReady(error.number()))
                throw;
            state.ErrorAdvice = QStringLiteral("Drive not ready for\r") + state.ErrorContext;
            const MessageAnswer answer =
                scope_.desktop.messageBox(state.ErrorAdvice, MessageIcon::Exclamation, MessageButtons::RetryCancel);
            if (answer != MessageAnswer::Retry) {
                QString& folder = state.SlotFolder.at(static_cast<std::size_t>(state.FileSlot));
                folder = state.DefaultDrive;
                state.ErrorContext = folder;
                return false;
            }
        }
    }
}
