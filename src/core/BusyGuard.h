#pragma once

class Desktop;
struct MainControls;
struct Velkor1;

// Actions that could disturb a running mode.
enum class GuardedAction {
    SendTextFile,
    Paris,
    SendAll,
    ReadMorse,
    ViewText,
    TextFileDirectory,
    HideCodes,
    SaveScales,
    DriveChange,
    SetTiming,
    TextKey,
    MorseKey,
    EditScales,
    ScaleBoxClick,
};

// The busy guard refuses an action while a mode runs: a beep, the "Click "Stop" first"
// notice and the focus on Stop; nothing else changes.
class BusyGuard {
public:
    BusyGuard(Velkor1& state, MainControls& controls, Desktop& desktop);

    // True when the action may go ahead; otherwise the refusal has been given.
    bool admit(GuardedAction action);
    void refuse();
    // The display box's lighter guard: outside the keyboard modes a click or key there
    // only moves the focus to Stop. True when it did.
    bool deflectFromDisplay();

private:
    Velkor1& state_;
    MainControls& controls_;
    Desktop& desktop_;
};
