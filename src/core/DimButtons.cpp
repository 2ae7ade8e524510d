#include "core/DimButtons.h"

#include "core/Velkor1.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

void DimButtons(Velkor1& state, MainControls& controls)
{
    for (ColourButton* button : {controls.Start, controls.Paris, controls.SendAll, controls.ReadMorse,
                                 controls.TextKey, controls.MorseKey, controls.VelkorDirectory[0],
                                 controls.ViewText, controls.SetRate, controls.EditScales})
        button->setBackColour(state.ColourDimmed);
    controls.StopIt->setBackColour(state.ColourStop);
    state.ErrorContext.clear();
}
