/*
 * Shows slot 0's full path in an information box after a beep, whichever slot is current; it only
 * reads the selection.
 */
#include "selection/FullPathNotice.h"

#include "core/RecordParts.h"
#include "platform/system/Desktop.h"

FullPathNotice::FullPathNotice(const SelectionPart& selection, Desktop& desktop)
    : selection_(selection), desktop_(desktop)
{
}

void FullPathNotice::Label9_DblClick()
{
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Full path name =\r\r") + selection_.SlotPath[0] + QStringLiteral("    "),
                        MessageIcon::Information);
}
