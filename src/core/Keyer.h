#pragma once

#include <functional>

class BusyGuard;
class Clock;
class Desktop;
class PortIo;
struct ActivityFiles;
struct MainControls;
struct Velkor1;

// Keys Morse on D0 with timing counted in passes of a calibrated busy loop,
// and keeps the word counts shown while sending.
class Keyer {
public:
    Keyer(Velkor1& state, MainControls& controls, PortIo& port, Clock& clock, Desktop& desktop,
          BusyGuard& guard, ActivityFiles& files);

    // The speed slider's change: the units follow the slider at once, in any mode.
    void HScroll1_Change();
    // Spends DelayCounter passes of the delay loop; never yields.
    void CountDown();
    // Measures Rate, the delay-loop passes in 1/200 s. Blocks for one to two seconds.
    void CalibrateRate();
    // Set Timing: calibrates, keeps the new Rate and says so.
    void SetRate_Click();
    // What keeps the new Rate once it is measured (the settings file).
    void setAfterCalibration(std::function<void()> keepRate) { afterCalibration_ = std::move(keepRate); }
    // Keys CodeTable(CharCode) and its trailing silence.
    void SendCharacter();
    // Key up and one word space.
    void SendWordGap();
    // Resets the word counts and labels as a sending mode starts.
    void BeginSession();
    // Updates the word counts when the minute digits of the time have changed; true when it did.
    bool MinuteTest();
    void UpdateWordRate();

private:
    // One read of the seconds timer, cut to whole seconds and kept where the optimiser must keep it.
    float readWholeSecond();
    void keyLine(int level);
    void recomputeUnits();

    Velkor1& state_;
    MainControls& controls_;
    PortIo& port_;
    Clock& clock_;
    Desktop& desktop_;
    BusyGuard& guard_;
    ActivityFiles& files_;
    std::function<void()> afterCalibration_;
    volatile float lastWholeSecond_ = 0;
};
