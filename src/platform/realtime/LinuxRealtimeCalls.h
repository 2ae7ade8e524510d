#pragma once

#include "platform/realtime/RealtimeCalls.h"

// The real-time calls of Linux: pthread scheduling, rlimits, gettid, and RealtimeKit on the
// system D-Bus.
class LinuxRealtimeCalls : public RealtimeCalls {
public:
    bool callingThreadIsRealtime() override;
    std::int64_t realtimePriorityLimit() override;
    bool setCallingThreadFifo(int priority) override;
    std::optional<RealtimeKitLimits> realtimeKitLimits() override;
    bool limitRealtimeTime(std::int64_t microseconds) override;
    std::int64_t callingThreadId() override;
    bool makeThreadRealtime(std::int64_t threadId, int priority) override;
};
