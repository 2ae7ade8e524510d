#include "selection/FileViewing.h"

#include "core/BusyGuard.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

namespace {

const QString NotesFile = QStringLiteral("VelkorNotesDIR.TXT");

} // namespace

FileViewing::FileViewing(SelectionScope scope, BusyGuard& guard)
    : scope_(scope), guard_(guard)
{
}

void FileViewing::ViewText_Click()
{
    if (!guard_.admit(GuardedAction::ViewText))
        return;
    Velkor1& state = scope_.state;
    const QString path = state.SlotPath.at(static_cast<std::size_t>(state.FileSlot));
    if (path == SharedTexts::NoFileSelected) {
        scope_.desktop.beep();
        scope_.desktop.messageBox(SharedTexts::NoFileSelected, MessageIcon::Exclamation);
        scope_.main.VelkorDirectory[0]->setFocus();
        return;
    }
    scope_.reporter.trap([&] {
        state.ErrorContext = path;
        showInEditor(path);
        state.ErrorContext.clear();
    });
}

void FileViewing::Notes_Click()
{
    Velkor1& state = scope_.state;
    scope_.reporter.trap([&] {
        state.ErrorContext = NotesFile;
        showInEditor(NotesFile);
        state.ErrorContext.clear();
    });
}

void FileViewing::showInEditor(const QString& name)
{
    scope_.files.openForReading(name)->close();
    scope_.desktop.startEditor(scope_.files.nativePath(name));
}
