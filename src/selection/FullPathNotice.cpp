#include "selection/FullPathNotice.h"

#include "core/Velkor1.h"
#include "platform/system/Desktop.h"

FullPathNotice::FullPathNotice(Velkor1& state, Desktop& desktop)
    : state_(state), desktop_(desktop)
{
}

void FullPathNotice::Label9_DblClick()
{
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Full path name =\r\r") + state_.SlotPath[0] + QStringLiteral("    "),
                        MessageIcon::Information);
}
