#pragma once

#include "platform/port/common/InputEdges.h"

#include <cstdint>
#include <optional>
#include <vector>

// The Morse input of the virtual interface unit, read through bit 6 of its status register.
// An input is a timeline of its own, starting at space when the port first reads or watches it,
// or it follows the key line.
class VirtualInput {
public:
    virtual ~VirtualInput() = default;
    // The next change of level, in nanoseconds from the input's start; nothing once the level
    // stays as it is. Changes come in order; one that gives the level already held only marks
    // a point the timeline has reached.
    virtual std::optional<InputEdge> nextChange() = 0;
    // True for an input wired to the key line (D0) rather than keeping a timeline.
    virtual bool followsKeyLine() const { return false; }
};

// No signal: the input stays at space.
class SpaceInput : public VirtualInput {
public:
    std::optional<InputEdge> nextChange() override { return std::nullopt; }
};

// The key line wired back to the input: mark while D0 is high.
class LoopbackInput : public VirtualInput {
public:
    std::optional<InputEdge> nextChange() override { return std::nullopt; }
    bool followsKeyLine() const override { return true; }
};

// A level held for a number of samples of SampleNanoseconds.
struct InputRun {
    bool mark;
    long samples;
};

// Plays the runs in order from the start; space once they are used up.
class ScriptedInput : public VirtualInput {
public:
    // A reader's sample: runs are counted in these.
    static constexpr std::int64_t SampleNanoseconds = 2500;

    explicit ScriptedInput(std::vector<InputRun> runs);
    std::optional<InputEdge> nextChange() override;

private:
    std::vector<InputRun> runs_;
    std::size_t next_ = 0;
    std::int64_t runStart_ = 0;
    bool level_ = false;
};
