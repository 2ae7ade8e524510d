#pragma once

#include <functional>

class PortIo;
struct ActivityFiles;
struct Velkor1;

// Quit: every file closed, the key line up on every port written, and the program ends at once.
class Shutdown {
public:
    Shutdown(Velkor1& state, ActivityFiles& files, PortIo& port, std::function<void()> endProgram);

    void Quit_Click();

private:
    Velkor1& state_;
    ActivityFiles& files_;
    PortIo& port_;
    std::function<void()> endProgram_;
};
