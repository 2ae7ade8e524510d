/*
 * Puts the record in its start-up state: port addresses 888 to 890 (378h to 37Ah), Rate 4700, the
 * first option checked, the slider at 12 with its lengths derived, the colours, and an empty first
 * slot.
 */
#include "CoreRig.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

CoreRig::CoreRig(std::unique_ptr<VirtualInput> input)
    : port(std::move(input), [this] { return clock.nanoseconds; }, [this](std::int64_t deadline) { clock.sleepUntil(deadline); })
{
    state.PortData = 888;
    state.PortStatus = 889;
    state.PortControl = 890;
    controls.Option1[0]->setChecked(true);
    state.Rate = 4700;
    {
        // The slider is set without signals, so the timing handler runs only once, when it is
        // called directly afterwards.
        const QSignalBlocker quiet(controls.HScroll1);
        controls.HScroll1->setValue(12);
    }
    timing.HScroll1_Change();
    state.ColourReady = Colours::Green;
    state.ColourStop = Colours::Yellow;
    state.ColourSelected = Colours::Cyan;
    state.ColourDimmed = Colours::ButtonFace;
    state.SlotPath[0] = SharedTexts::NoFileSelected;
    state.SlotName[0] = SharedTexts::NoFileSelected;
    state.LastSlot = 1;
}

void CoreRig::activateMainWindow()
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}
