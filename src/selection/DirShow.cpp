/*
 * Reads the default drive, the file pattern, the folder list's path and the current slot from the
 * selection part, and writes them into the selection window's controls. Every step runs inside the
 * reporter's trap, so a failing step ends the refresh there.
 */
#include "selection/DirShow.h"

#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/files/StoredNames.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/SelectionControls.h"
#include "selection/SelectionScope.h"
#include "widgets/ColourLabel.h"

#include <QCheckBox>
#include <QLineEdit>

void dirshow(SelectionScope& scope)
{
    SelectionPart& selection = scope.selection;
    SelectionControls& window = scope.window;
    scope.reporter.trap([&] {
        window.Defaultharddrive->setText(QStringLiteral("Hard Drive = ") + selection.DefaultDrive.left(2));
        // The extension is the pattern's last four characters: "C:\*.TXT" gives ".TXT", and the
        // label below shows "TXT".
        selection.FileExt = selection.FilePattern.right(4);
        window.Label20->setText(selection.FilePattern.right(3));
        // Only a folder on the default drive replaces the box's text; a folder on another drive
        // leaves the text as it was.
        const QString folder = window.Dir1->path();
        // The box's text is saved with the settings: a folder whose name they cannot keep stays out.
        if (folder.left(3) == selection.DefaultDrive && fitsOneLine(folder))
            window.Combo1->setText(folder);
        window.File1->setPattern(QStringLiteral("*.???"));
        // With the filter box ticked, Text2's text goes in front of the pattern.
        window.File1->setPattern(window.FilterBox->isChecked() ? window.Text2->text() + selection.FilePattern
                                                                : selection.FilePattern);
        const auto slot = static_cast<std::size_t>(selection.FileSlot);
        window.Text1->setText(selection.SlotName.at(slot));
        window.Label2->setText(QStringLiteral("File bytes = ") + QString::number(selection.SlotBytes.at(slot)));
    });
}
