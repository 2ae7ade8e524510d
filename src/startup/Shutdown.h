#pragma once

#include <functional>

class KeyingExecutor;
class PortIo;
struct ActivityFiles;
struct PortPart;

// Quit: every file closed, the keying aborted (nothing more is keyed, not even the rest of a
// step), the key line up on every port written, and the program ends at once.
class Shutdown {
public:
    Shutdown(const PortPart& registers, ActivityFiles& files, PortIo& port, KeyingExecutor& keying,
             std::function<void()> endProgram);

    void Quit_Click();
    // Nothing more is keyed and the key line goes up on every port written; a failure is said on
    // standard error, as the program ends regardless.
    void endKeying();

private:
    const PortPart& registers_;
    ActivityFiles& files_;
    PortIo& port_;
    KeyingExecutor& keying_;
    std::function<void()> endProgram_;
};
