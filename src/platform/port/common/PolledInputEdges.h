#pragma once

#include "platform/port/common/InputEdges.h"
#include "platform/port/common/PortTime.h"

#include <functional>

// The input line of a port that cannot report its changes: read once a poll period, sleeping
// in between, each change stamped when it is read.
class PolledInputEdges : public InputEdges {
public:
    static constexpr std::int64_t PollNanoseconds = 1'000'000;

    // readMark reads the line; true for a mark. It is read once here for the start level.
    explicit PolledInputEdges(std::function<bool()> readMark, NanosecondClock clock = steadyNanoseconds,
                              NanosecondSleep sleep = sleepUntilSteady);

    bool startLevel() const override { return startLevel_; }
    std::optional<InputEdge> nextEdge(std::int64_t deadline) override;

private:
    std::function<bool()> readMark_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    bool startLevel_;
    bool level_;
};
