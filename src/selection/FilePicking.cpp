#include "selection/FilePicking.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderAccess.h"
#include "platform/files/StoredNames.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/SelectionControls.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <limits>
#include <utility>

namespace {

// The selected file with its folder, each name as listed.
ProgramPath listedPath(const FileList& list)
{
    const std::optional<ProgramPath> folder = ProgramPath::parse(list.folder());
    if (!folder)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    ProgramPath path = *folder;
    path.names.append(list.fileName());
    return path;
}

// The path under which the selected file is kept: upper case, as the program shows and stores
// names, unless that would name another file. A name that cannot be kept is refused; the
// report names the file as listed and says why.
QString pickedPath(SelectionScope& scope, ErrorNote& errorNote)
{
    const ProgramPath listed = listedPath(*scope.window.File1);
    errorNote.setContext(listed.text());
    try {
        return scope.folders.storedPath(listed);
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::BadFileName)
            errorNote.setAdvice(QStringLiteral("Velkor cannot keep this name in its settings: rename it "
                                               "with Latin-1 letters only, no line end or backslash"));
        throw;
    }
}

// The size the window shows for a file: its length less the two bytes of a last line end.
int shownSize(qint64 length)
{
    const qint64 size = length - 2;
    if (size > std::numeric_limits<int>::max())
        throw RunTimeError::withNumber(ErrorNumber::Overflow);
    return static_cast<int>(size);
}

// A number as the size line shows it: a blank in place of the plus sign.
QString signedText(int number)
{
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

} // namespace

FilePicking::FilePicking(SelectionScope scope, ErrorNote& errorNote, std::function<void()> exitWindow)
    : scope_(scope), errorNote_(errorNote), exitWindow_(std::move(exitWindow))
{
}

void FilePicking::File1_Click()
{
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    scope_.reporter.trap([&] {
        selection.PickedPath = pickedPath(scope_, errorNote_);
        errorNote_.setContext(selection.PickedPath);
        const int size = shownSize(scope_.files.fileLength(selection.PickedPath, false));
        errorNote_.clearContext();
        window.Text1->setText(window.File1->fileName());
        selection.ShownFilePath = selection.PickedPath;
        window.Label2->setText(QStringLiteral("File bytes =") + signedText(size));
        window.Label1->clear();
    });
}

void FilePicking::File1_DblClick()
{
    SelectionPart& selection = scope_.selection;
    SelectionControls& window = scope_.window;
    const auto slot = static_cast<std::size_t>(selection.FileSlot);
    scope_.reporter.trap([&] {
        selection.PickedPath = pickedPath(scope_, errorNote_);
        selection.SlotFolder.at(slot) = window.Dir1->path();
        selection.SlotPath.at(slot) = selection.PickedPath;
        selection.SlotName.at(slot) = window.File1->fileName();
        errorNote_.setContext(selection.SlotPath.at(slot));
        // A file gone since it was listed is created again, empty.
        const int size = shownSize(scope_.files.fileLength(selection.SlotPath.at(slot), true));
        errorNote_.clearContext();
        selection.SlotBytes.at(slot) = size;
        scope_.main.Label9->setText(selection.SlotName.at(slot));
        exitWindow_();
    });
}

void FilePicking::Text1_DblClick()
{
    scope_.desktop.beep();
    scope_.desktop.messageBox(QStringLiteral("Full path name = \r\r") + scope_.selection.ShownFilePath,
                              MessageIcon::Information);
    scope_.window.File1->setFocus();
}
