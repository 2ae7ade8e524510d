#pragma once

#include <functional>

class BusyGuard;
class Clock;
class KeyingExecutor;
class PortIo;
struct ActivityFiles;
struct ActivityPart;
struct MainControls;
struct PalettePart;
struct PortPart;
struct TextPart;

// The parts of the record Stop works with: the running mode's text, which it clears, and what
// it reads.
struct StopParts {
    TextPart& text;
    const ActivityPart& activity;
    const PortPart& registers;
    const PalettePart& palette;
};

// Returns every mode to idle: the idle colours, the notices hidden, the timer off,
// the recording closed with its closing lines, every file closed and the key line up on the
// current port and on every port written before. Nothing waits for the keying: a step being
// keyed ends first and the keying puts the line up after it; what was not begun is dropped.
class StopHandler {
public:
    StopHandler(StopParts parts, MainControls& controls, ActivityFiles& files, PortIo& port, Clock& clock,
                KeyingExecutor& keying, BusyGuard& guard);

    void StopIt_Click();
    // Runs while reading, just before the recording's closing lines are written, so that the
    // reader can record what it has received of the current word.
    void setBeforeClosingRecording(std::function<void()> beforeClosing);

private:
    void writeRecordingEnd();

    StopParts parts_;
    MainControls& controls_;
    ActivityFiles& files_;
    PortIo& port_;
    Clock& clock_;
    KeyingExecutor& keying_;
    BusyGuard& guard_;
    std::function<void()> beforeClosingRecording_;
};
