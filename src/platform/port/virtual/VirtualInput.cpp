#include "platform/port/virtual/VirtualInput.h"

#include <utility>

ScriptedInput::ScriptedInput(std::vector<InputRun> runs) : runs_(std::move(runs)) {}

std::optional<InputEdge> ScriptedInput::nextChange()
{
    // A run of the level already held, or of no length, joins the runs beside it.
    for (; next_ < runs_.size(); ++next_) {
        const InputRun& run = runs_[next_];
        const std::int64_t start = runStart_;
        runStart_ += run.samples * SampleNanoseconds;
        if (run.samples > 0 && run.mark != level_) {
            level_ = run.mark;
            ++next_;
            return InputEdge{start, level_};
        }
    }
    if (level_) {
        level_ = false;
        return InputEdge{runStart_, false};
    }
    return std::nullopt;
}
