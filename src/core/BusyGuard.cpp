#include "core/BusyGuard.h"

#include "core/StartupRecord.h"
#include "core/RecordParts.h"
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

// The actions that key from the element and gap lengths; the Morse key keys by hand.
bool keysFromUnits(GuardedAction action)
{
    switch (action) {
    case GuardedAction::SendTextFile:
    case GuardedAction::Paris:
    case GuardedAction::SendAll:
    case GuardedAction::TextKey:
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

BusyGuard::BusyGuard(ActivityPart& activity, const KeyerPart& units, MainControls& controls, Desktop& desktop)
    : activity_(activity), units_(units), controls_(controls), desktop_(desktop)
{
}

void BusyGuard::enterMode(int mode)
{
    activity_.Mode = mode;
}

void BusyGuard::leaveMode()
{
    activity_.Mode = Modes::Idle;
    if (whenIdle_)
        whenIdle_();
}

bool BusyGuard::admit(GuardedAction action)
{
    if (!focusesStopOnRefusalOnly(action))
        controls_.StopIt->setFocus();
    if (isRefused(action, activity_.Mode)) {
        refuse();
        return false;
    }
    if (keysFromUnits(action) && !timingGiven()) {
        refuseKeying();
        return false;
    }
    return true;
}

bool BusyGuard::timingGiven() const
{
    return units_.ElementLength[0] > 0 && units_.ElementLength[1] > 0 && units_.ElementGap > 0
        && units_.LetterGap > 0 && units_.WordGap > 0;
}

QString BusyGuard::keyingRefusal() const
{
    if (timingGiven())
        return {};
    // A unit of 0 would key every element as a pulse of a few microseconds.
    QString text = QStringLiteral("Velkor cannot key: the timing is not set.");
    if (record_ && record_->stopped())
        text += QStringLiteral("\r\rLoading stopped at: ") + record_->whereStopped() + QStringLiteral(".\r\r")
            + record_->mend();
    else
        text += QStringLiteral("\r\rClick \"Set Timing\" to measure the Rate.");
    return text;
}

void BusyGuard::refuseKeying()
{
    desktop_.beep();
    desktop_.messageBox(keyingRefusal(), MessageIcon::Exclamation);
    controls_.StopIt->setFocus();
}

void BusyGuard::refuse()
{
    desktop_.beep();
    controls_.Label14->setVisible(true);
    controls_.StopIt->setFocus();
}

bool BusyGuard::deflectTyping()
{
    if (!loggerKeying_)
        return deflectFromDisplay();
    // Refused as other actions are, but the focus stays: the operator may be typing the next
    // call during a logger's message, and with the focus on Stop the next space would press it
    // and drop the logger's text.
    desktop_.beep();
    controls_.Label14->setVisible(true);
    return true;
}

bool BusyGuard::deflectFromDisplay()
{
    if (activity_.Mode >= Modes::KeyboardText)
        return false;
    controls_.StopIt->setFocus();
    return true;
}
