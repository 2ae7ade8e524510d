/*
 * Passes the main window's timing controls to the keyer. The slider's value becomes the speed. Set
 * Timing, when the busy guard admits it, measures Rate and shows it. It then reapplies the slider,
 * runs the hook that keeps the Rate, beeps and confirms.
 */
#include "core/TimingControls.h"

#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/RecordParts.h"
#include "platform/system/Desktop.h"
#include "widgets/ColourLabel.h"
#include "widgets/MainControls.h"

#include <QScrollBar>

TimingControls::TimingControls(const KeyerPart& units, Keyer& keyer, MainControls& controls, BusyGuard& guard,
                               Desktop& desktop)
    : units_(units), keyer_(keyer), controls_(controls), guard_(guard), desktop_(desktop)
{
}

void TimingControls::HScroll1_Change()
{
    keyer_.setSpeed(controls_.HScroll1->value());
}

void TimingControls::CalibrateRate()
{
    keyer_.measureRate();
    showRate();
    // The speed is set again after measuring because the units are built from Rate.
    HScroll1_Change();
}

void TimingControls::SetRate_Click()
{
    // When the guard refuses, nothing is measured, kept or announced.
    if (!guard_.admit(GuardedAction::SetTiming))
        return;
    CalibrateRate();
    if (afterCalibration_)
        afterCalibration_();
    desktop_.beep();
    desktop_.messageBox(QStringLiteral("Timing rate adjusted"), MessageIcon::Exclamation);
}

void TimingControls::showRate()
{
    controls_.Label8->setText(QStringLiteral("Rate = ") + QString::number(units_.Rate));
}
