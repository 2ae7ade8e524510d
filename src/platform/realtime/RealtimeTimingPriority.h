#pragma once

#include "platform/realtime/RealtimeCalls.h"
#include "platform/runtime/LineSink.h"
#include "platform/runtime/TimingPriority.h"

#include <mutex>

// Real-time priority for the calling thread: SCHED_FIFO directly where the rtprio limit or
// privilege allows, else from RealtimeKit; where neither does, the first refusal says once
// on the sink how to allow it. Safe to call from any number of threads.
class RealtimeTimingPriority : public TimingPriority {
public:
    // The priority asked for: above ordinary real-time work, below the kernel's interrupt threads.
    static constexpr int WantedPriority = 20;

    RealtimeTimingPriority(RealtimeCalls& calls, LineSink say);

    bool raiseCallingThread() override;

private:
    bool raiseDirectly();
    bool raiseThroughRealtimeKit();

    RealtimeCalls& calls_;
    LineSink say_;
    std::mutex mutex_;
    bool refusalSaid_ = false;
};
