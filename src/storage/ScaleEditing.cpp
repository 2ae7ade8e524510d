#include "storage/ScaleEditing.h"

#include "core/BusyGuard.h"
#include "errors/ErrorReporter.h"
#include "platform/system/Desktop.h"
#include "storage/ScaleFile.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"
#include "widgets/ScaleBox.h"

ScaleEditing::ScaleEditing(MainControls& controls, BusyGuard& guard, ScaleFile& scaleFile, ErrorReporter& reporter,
                           Desktop& desktop)
    : controls_(controls), guard_(guard), scaleFile_(scaleFile), reporter_(reporter), desktop_(desktop)
{
}

void ScaleEditing::EditScales_Click()
{
    if (!guard_.admit(GuardedAction::EditScales))
        return;
    showEditing(true);
}

void ScaleEditing::SaveScales_Click()
{
    if (!guard_.admit(GuardedAction::SaveScales))
        return;
    reporter_.trap([this] {
        // Written before the boxes lock, so only a save that reached the file ends the edit.
        scaleFile_.WriteScales();
        showEditing(false);
        desktop_.beep();
        desktop_.messageBox(QStringLiteral("Scales saved OK"), MessageIcon::Exclamation);
    });
}

void ScaleEditing::ScaleBox_Click()
{
    // The edit's own guard refuses the keyboard-text mode that this one lets through.
    if (guard_.admit(GuardedAction::ScaleBoxClick))
        EditScales_Click();
}

void ScaleEditing::showEditing(bool editing)
{
    for (ScaleBox* box : {controls_.Text2, controls_.Text3}) {
        box->setLocked(!editing);
        box->setBackColour(editing ? Colours::White : Colours::ButtonFace);
    }
    controls_.SaveScales->setVisible(editing);
}
