#pragma once

#include <functional>

class Clock;
class KeyingExecutor;
class PortIo;
struct ActivityFiles;
struct MainControls;
struct Velkor1;

// Returns every mode to idle: the idle colours, the notices hidden, the timer off,
// the recording closed with its closing lines, every file closed and the key line up on the
// current port and on every port written before. Nothing waits for the keying: a step being
// keyed ends first and the keying puts the line up after it; what was not begun is dropped.
class StopHandler {
public:
    StopHandler(Velkor1& state, MainControls& controls, ActivityFiles& files, PortIo& port, Clock& clock,
                KeyingExecutor& keying);

    void StopIt_Click();
    // Runs while reading, just before the recording's closing lines are written, so that the
    // reader can record what it has received of the current word.
    void setBeforeClosingRecording(std::function<void()> beforeClosing);

private:
    void writeRecordingEnd();

    Velkor1& state_;
    MainControls& controls_;
    ActivityFiles& files_;
    PortIo& port_;
    Clock& clock_;
    KeyingExecutor& keying_;
    std::function<void()> beforeClosingRecording_;
};
