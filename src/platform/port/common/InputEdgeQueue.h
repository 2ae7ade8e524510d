#pragma once

#include "platform/port/common/InputEdges.h"

#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/PriorityInheritingMutex.h"

#include <deque>

// Changes of the input line handed from the thread that stamps them, at timing priority, to the
// one that reads them; the lock inherits priority, so the stamping thread never waits long for it.
class InputEdgeQueue {
public:
    void push(const InputEdge& edge);
    // No change comes after a failure, given here as its errno.
    void fail(int errnoValue);
    // The oldest change not yet taken, waiting for one until the monotonic clock reaches the
    // deadline; nothing when none came. Once every change before a failure is taken, gives the
    // failure's errno in failure.
    std::optional<InputEdge> take(std::int64_t deadline, int& failure);

private:
    PriorityInheritingMutex mutex_;
    PriorityInheritingCondition arrived_;
    std::deque<InputEdge> edges_;
    int failure_ = 0;
};
