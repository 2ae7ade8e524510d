#include "core/BusyGuard.h"

#include "core/Velkor1.h"
#include "platform/system/Desktop.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

namespace {

// Most actions move the focus to Stop before they test; these only on refusal.
bool focusesStopOnRefusalOnly(GuardedAction action)
{
    switch (action) {
    case GuardedAction::SetTiming:
    case GuardedAction::TextKey:
    case GuardedAction::MorseKey:
    case GuardedAction::EditScales:
    case GuardedAction::ScaleBoxClick:
        return true;
    default:
        return false;
    }
}

bool isRefused(GuardedAction action, int mode)
{
    // A scale-box click passes in keyboard-text mode too; the edit it runs refuses there itself.
    if (action == GuardedAction::ScaleBoxClick)
        return mode != Modes::Idle && mode != Modes::KeyboardText;
    return mode != Modes::Idle;
}

} // namespace

BusyGuard::BusyGuard(Velkor1& state, MainControls& controls, Desktop& desktop)
    : state_(state), controls_(controls), desktop_(desktop)
{
}

bool BusyGuard::admit(GuardedAction action)
{
    if (!focusesStopOnRefusalOnly(action))
        controls_.StopIt->setFocus();
    if (!isRefused(action, state_.Mode))
        return true;
    refuse();
    return false;
}

void BusyGuard::refuse()
{
    desktop_.beep();
    controls_.Label14->setVisible(true);
    controls_.StopIt->setFocus();
}

bool BusyGuard::deflectFromDisplay()
{
    if (state_.Mode >= Modes::KeyboardText)
        return false;
    controls_.StopIt->setFocus();
    return true;
}
