#pragma once

#include <QString>
#include <functional>

class Desktop;
class StartupRecord;
struct MainControls;
struct ActivityPart;
struct KeyerPart;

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
// notice and the focus on Stop; nothing else changes. It also refuses to start keying from
// the timing units while any of them is not above 0 (a start-up that stopped before giving
// them, or a Rate of 0): a beep and a message saying what to mend.
class BusyGuard {
public:
    // The guard owns the mode; it reads the keyer's units to know whether keying can start.
    BusyGuard(ActivityPart& activity, const KeyerPart& units, MainControls& controls, Desktop& desktop);

    // A mode starts, or every mode ends: the only ways Mode changes.
    void enterMode(int mode);
    void leaveMode();
    // Told each time every mode has ended, from inside the handler that ended it: what must
    // wait for that handler to finish posts itself.
    void setWhenIdle(std::function<void()> whenIdle) { whenIdle_ = std::move(whenIdle); }

    // What the start-up loaded, which the keying refusal names when the start stopped part-way.
    void setStartupRecord(const StartupRecord& record) { record_ = &record; }

    // True when the action may go ahead; otherwise the refusal has been given.
    bool admit(GuardedAction action);
    void refuse();
    // The display box's lighter guard: outside the keyboard modes a click or key there
    // only moves the focus to Stop. True when it did.
    bool deflectFromDisplay();
    // A key typed into the display box: refused while a logger's text is keyed, so that nothing
    // is keyed into the middle of it, the focus staying in the box; otherwise the lighter guard.
    bool deflectTyping();
    void setLoggerKeying(bool keying) { loggerKeying_ = keying; }
    bool loggerKeying() const { return loggerKeying_; }
    // Why nothing can be keyed from the timing units; empty when they are all above 0. Its
    // paragraphs are parted by a blank line (CR CR).
    QString keyingRefusal() const;

private:
    bool timingGiven() const;
    void refuseKeying();

    ActivityPart& activity_;
    const KeyerPart& units_;
    MainControls& controls_;
    Desktop& desktop_;
    const StartupRecord* record_ = nullptr;
    bool loggerKeying_ = false;
    std::function<void()> whenIdle_;
};
