/*
 * Input sources for the virtual unit: always space, D0 echoed back, or scripted runs.
 */
#include "platform/port/VirtualInput.h"

#include <utility>

bool SpaceInput::readMark(std::uint8_t)
{
    return false;
}

bool LoopbackInput::readMark(std::uint8_t dataRegister)
{
    return (dataRegister & 1) != 0;
}

ScriptedInput::ScriptedInput(std::vector<InputRun> runs) : runs_(std::move(runs)) {}

bool ScriptedInput::readMark(std::uint8_t)
{
    // Skips spent and zero-length runs: runs {mark,2},{space,1} read true, true, false, then false
    // forever.
    while (runIndex_ < runs_.size() && readsInRun_ >= runs_[runIndex_].reads) {
        ++runIndex_;
        readsInRun_ = 0;
    }
    if (runIndex_ == runs_.size())
        return false;
    ++readsInRun_;
    return runs_[runIndex_].mark;
}
