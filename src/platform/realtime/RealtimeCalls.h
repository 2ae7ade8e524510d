#pragma once

#include <cstdint>
#include <optional>

// What RealtimeKit grants a process: the highest priority it gives, and the longest a real-time
// thread may run without blocking, which the process must hold itself to beforehand.
struct RealtimeKitLimits {
    int maxRealtimePriority;
    std::int64_t realtimeMicrosecondsMax;
};

// The operating system's calls behind real-time scheduling, one each; they act on the
// calling thread or its process, and never throw.
class RealtimeCalls {
public:
    virtual ~RealtimeCalls() = default;

    virtual bool callingThreadIsRealtime() = 0;
    // The soft RLIMIT_RTPRIO: the highest SCHED_FIFO priority an unprivileged thread may take.
    virtual std::int64_t realtimePriorityLimit() = 0;
    // SCHED_FIFO at this priority, not inherited by children; true when the kernel allowed it.
    virtual bool setCallingThreadFifo(int priority) = 0;

    // RealtimeKit's limits, or nothing when there is no system bus or no RealtimeKit on it.
    virtual std::optional<RealtimeKitLimits> realtimeKitLimits() = 0;
    // Lowers RLIMIT_RTTIME, soft and hard, to at most this many microseconds.
    virtual bool limitRealtimeTime(std::int64_t microseconds) = 0;
    // The calling thread's kernel id (gettid), as RealtimeKit names threads.
    virtual std::int64_t callingThreadId() = 0;
    // Asks RealtimeKit to run that thread at SCHED_FIFO at this priority; true when it did.
    virtual bool makeThreadRealtime(std::int64_t threadId, int priority) = 0;
};
