#include "selection/FilePicking.h"

#include "core/Velkor1.h"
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
QString pickedPath(SelectionScope& scope)
{
    const ProgramPath listed = listedPath(*scope.window.File1);
    scope.state.ErrorContext = listed.text();
    try {
        return scope.folders.storedPath(listed);
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::BadFileName)
            scope.state.ErrorAdvice = QStringLiteral("Velkor cannot keep this name in its settings: rename it "
                                                     "with Latin-1 letters only, no line end or backslash");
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

FilePicking::FilePicking(SelectionScope scope, std::function<void()> exitWindow)
    : scope_(scope), exitWindow_(std::move(exitWindow))
{
}

void FilePicking::File1_Click()
{
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    scope_.reporter.trap([&] {
        state.PickedPath = pickedPath(scope_);
        state.ErrorContext = state.PickedPath;
        const int size = shownSize(scope_.files.fileLength(state.PickedPath, false));
        state.ErrorContext.clear();
        window.Text1->setText(window.File1->fileName());
        state.ShownFilePath = state.PickedPath;
        window.Label2->setText(QStringLiteral("File bytes =") + signedText(size));
        window.Label1->clear();
    });
}

void FilePicking::File1_DblClick()
{
    Velkor1& state = scope_.state;
    SelectionControls& window = scope_.window;
    const auto slot = static_cast<std::size_t>(state.FileSlot);
    scope_.reporter.trap([&] {
        state.PickedPath = pickedPath(scope_);
        state.SlotFolder.at(slot) = window.Dir1->path();
        state.SlotPath.at(slot) = state.PickedPath;
        state.SlotName.at(slot) = window.File1->fileName();
        state.ErrorContext = state.SlotPath.at(slot);
        // A file gone since it was listed is created again, empty.
        const int size = shownSize(scope_.files.fileLength(state.SlotPath.at(slot), true));
        state.ErrorContext.clear();
        state.SlotBytes.at(slot) = size;
        scope_.main.Label9->setText(state.SlotName.at(slot));
        exitWindow_();
    });
}

void FilePicking::Text1_DblClick()
{
    scope_.desktop.beep();
    scope_.desktop.messageBox(QStringLiteral("Full path name = \r\r") + scope_.state.ShownFilePath,
                              MessageIcon::Information);
    scope_.window.File1->setFocus();
}
