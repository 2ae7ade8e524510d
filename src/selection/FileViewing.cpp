/*
 * Opens a text file in the user's editor through the desktop. View Text opens the current slot's
 * file: it is subject to the busy guard and is refused with a message while the slot holds the
 * no-file text. NOTES opens the notes file without the guard. Both go through showInEditor inside
 * the reporter's trap, with the file's name as the error context.
 */
#include "selection/FileViewing.h"

#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

namespace {

const QString NotesFile = QStringLiteral("VelkorNotesDIR.TXT");

} // namespace

FileViewing::FileViewing(SelectionScope scope, ErrorNote& errorNote, BusyGuard& guard)
    : scope_(scope), errorNote_(errorNote), guard_(guard)
{
}

void FileViewing::ViewText_Click()
{
    if (!guard_.admit(GuardedAction::ViewText))
        return;
    const SelectionPart& selection = scope_.selection;
    const QString path = selection.SlotPath.at(static_cast<std::size_t>(selection.FileSlot));
    // When nothing was chosen, the slot's path holds the placeholder text itself, and the message
    // shows that same text.
    if (path == SharedTexts::NoFileSelected) {
        scope_.desktop.beep();
        scope_.desktop.messageBox(SharedTexts::NoFileSelected, MessageIcon::Exclamation);
        scope_.main.VelkorDirectory[0]->setFocus();
        return;
    }
    scope_.reporter.trap([&] {
        errorNote_.setContext(path);
        showInEditor(path);
        errorNote_.clearContext();
    });
}

void FileViewing::Notes_Click()
{
    scope_.reporter.trap([&] {
        errorNote_.setContext(NotesFile);
        showInEditor(NotesFile);
        errorNote_.clearContext();
    });
}

void FileViewing::showInEditor(const QString& name)
{
    scope_.files.openForReading(name)->close();
    scope_.desktop.startEditor(scope_.files.nativePath(name));
}
