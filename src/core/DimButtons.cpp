/*
 * Gives the listed action buttons the palette's dimmed colour and Stop the palette's stop colour,
 * then clears the error note's context.
 */
#include "core/DimButtons.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

void DimButtons(const PalettePart& palette, MainControls& controls, ErrorNote& errorNote)
{
    for (ColourButton* button : {controls.Start, controls.Paris, controls.SendAll, controls.ReadMorse,
                                 controls.TextKey, controls.MorseKey, controls.VelkorDirectory[0],
                                 controls.ViewText, controls.SetRate, controls.EditScales})
        button->setBackColour(palette.ColourDimmed);
    controls.StopIt->setBackColour(palette.ColourStop);
    // Only the context is cleared, so an advice line already set stays for the next report.
    errorNote.clearContext();
}
