#include "selection/FilePicking.h"

#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "platform/files/FileAccess.h"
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

// The full path of a listed file, upper-cased. A root folder already ends in a backslash.
QString pickedPath(const FileList& list)
{
    QString path = list.folder() + QLatin1Char('\\') + list.fileName();
    if (path.mid(2, 2) == QLatin1String("\\\\"))
        path = list.folder() + list.fileName();
    return path.toUpper();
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
        state.PickedPath = pickedPath(*window.File1);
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
        state.SlotFolder.at(slot) = window.Dir1->path();
        state.PickedPath = pickedPath(*window.File1);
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
