#pragma once

#include <functional>
#include <utility>

class BusyGuard;
class Desktop;
class Keyer;
struct KeyerPart;
struct MainControls;

// The main window's controls of the keyer's timing: the speed slider, and Set Timing with the
// Rate it shows.
class TimingControls {
public:
    TimingControls(const KeyerPart& units, Keyer& keyer, MainControls& controls, BusyGuard& guard, Desktop& desktop);

    // The speed slider's change: the keyer's units follow the slider at once, in any mode.
    void HScroll1_Change();
    // Measures Rate, shows it, and sets the units from it at the slider's setting. Blocks for
    // one to two seconds.
    void CalibrateRate();
    // Set Timing: calibrates, keeps the new Rate and says so.
    void SetRate_Click();
    // Shows Rate beside Set Timing.
    void showRate();
    // What keeps the new Rate once it is measured (the settings file).
    void setAfterCalibration(std::function<void()> keepRate) { afterCalibration_ = std::move(keepRate); }

private:
    const KeyerPart& units_;
    Keyer& keyer_;
    MainControls& controls_;
    BusyGuard& guard_;
    Desktop& desktop_;
    std::function<void()> afterCalibration_;
};
