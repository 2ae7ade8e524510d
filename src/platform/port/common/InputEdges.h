#pragma once

#include <cstdint>
#include <optional>

// A change of the input line (bit 6 of the status register): the level it took and when, on
// the monotonic clock, stamped where the change is known best (a player's own timeline, the
// kernel's event, the thread that woke for it).
struct InputEdge {
    std::int64_t nanoseconds;
    bool mark;
};

// The input line watched for changes of level, for as long as the object lives. A reader
// sleeps in nextEdge between changes instead of sampling the line.
class InputEdges {
public:
    virtual ~InputEdges() = default;
    // The level of the line when the watch began.
    virtual bool startLevel() const = 0;
    // The next change after the last one returned, in order and each once, waiting for it until
    // the monotonic clock reaches the deadline; nothing when none came by then (at once when the
    // deadline has passed and none is known). A change stamped before the deadline may come
    // back after it, when it was learned of late. A failure of the device raises RunTimeError.
    virtual std::optional<InputEdge> nextEdge(std::int64_t deadline) = 0;
};
