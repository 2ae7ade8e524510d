#include "platform/realtime/RealtimeTimingPriority.h"

#include <algorithm>
#include <utility>

RealtimeTimingPriority::RealtimeTimingPriority(RealtimeCalls& calls, LineSink say)
    : calls_(calls), say_(std::move(say))
{
}

bool RealtimeTimingPriority::raiseCallingThread()
{
    // One attempt at a time: the real-time time limit is the process's, and the refusal is said once.
    std::lock_guard<std::mutex> lock(mutex_);
    if (calls_.callingThreadIsRealtime() || raiseDirectly() || raiseThroughRealtimeKit())
        return true;
    if (!refusalSaid_) {
        refusalSaid_ = true;
        say_(QStringLiteral("velkor: timing runs at normal priority; to allow real-time priority, "
                            "give your user an rtprio limit (e.g. the audio group with "
                            "'@audio - rtprio 95' in /etc/security/limits.d/), or run RealtimeKit (rtkit)"));
    }
    return false;
}

bool RealtimeTimingPriority::raiseDirectly()
{
    // With no limit at all, privilege (CAP_SYS_NICE) may still allow it: ask at the wanted priority.
    const std::int64_t limit = calls_.realtimePriorityLimit();
    const int priority = limit > 0 ? static_cast<int>(std::min<std::int64_t>(limit, WantedPriority))
                                   : WantedPriority;
    return calls_.setCallingThreadFifo(priority);
}

bool RealtimeTimingPriority::raiseThroughRealtimeKit()
{
    const std::optional<RealtimeKitLimits> limits = calls_.realtimeKitLimits();
    if (!limits)
        return false;
    const int priority = std::min(limits->maxRealtimePriority, WantedPriority);
    // RealtimeKit refuses a process that could run away at real-time priority.
    return priority > 0 && limits->realtimeMicrosecondsMax > 0
        && calls_.limitRealtimeTime(limits->realtimeMicrosecondsMax)
        && calls_.makeThreadRealtime(calls_.callingThreadId(), priority);
}
