#pragma once

#include <cstdint>
#include <vector>

// The Morse input of the virtual interface unit, read through bit 6 of its status register.
class VirtualInput {
public:
    virtual ~VirtualInput() = default;
    // One read of the input: true for a mark. dataRegister is the byte last written to the
    // port's data register. A source that follows real time may busy-wait here so that a
    // read lasts about as long as a real port read (about 1 µs).
    virtual bool readMark(std::uint8_t dataRegister) = 0;
};

// No signal: the input stays at space.
class SpaceInput : public VirtualInput {
public:
    bool readMark(std::uint8_t dataRegister) override;
};

// The key line wired back to the input: mark while D0 is high.
class LoopbackInput : public VirtualInput {
public:
    bool readMark(std::uint8_t dataRegister) override;
};

// A level held for a number of reads.
struct InputRun {
    bool mark;
    long reads;
};

// Plays the runs in order, one read at a time; space once they are used up.
class ScriptedInput : public VirtualInput {
public:
    explicit ScriptedInput(std::vector<InputRun> runs);
    bool readMark(std::uint8_t dataRegister) override;

private:
    std::vector<InputRun> runs_;
    std::size_t runIndex_ = 0;
    long readsInRun_ = 0;
};
