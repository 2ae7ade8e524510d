/*
 * Implements the real-time calls with Linux system calls for the calling thread's scheduling and
 * its process rlimits. RealtimeKit queries and requests are passed on to the D-Bus helpers.
 */
#include "platform/realtime/LinuxRealtimeCalls.h"

#include "platform/realtime/RealtimeKitBus.h"

#include <algorithm>
#include <limits>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

bool LinuxRealtimeCalls::callingThreadIsRealtime()
{
    // The kernel's own word for the calling thread: pthread_getschedparam answers from what the
    // thread library last set, and misses a change RealtimeKit made.
    const int policy = sched_getscheduler(0);
    if (policy < 0)
        return false;
    // SCHED_RESET_ON_FORK is masked out, because setCallingThreadFifo sets it alongside
    // SCHED_FIFO.
    const int withoutFlags = policy & ~SCHED_RESET_ON_FORK;
    return withoutFlags == SCHED_FIFO || withoutFlags == SCHED_RR;
}

std::int64_t LinuxRealtimeCalls::realtimePriorityLimit()
{
    rlimit limit{};
    // A failed query counts as no real-time priority allowed.
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0)
        return 0;
    // An unlimited RLIMIT_RTPRIO becomes the largest int64, so any wanted priority compares as
    // within it.
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(limit.rlim_cur);
}

bool LinuxRealtimeCalls::setCallingThreadFifo(int priority)
{
    sched_param parameters{};
    parameters.sched_priority = priority;
    // SCHED_RESET_ON_FORK makes children of this thread start at normal scheduling.
    return pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &parameters) == 0;
}

std::optional<RealtimeKitLimits> LinuxRealtimeCalls::realtimeKitLimits()
{
    return readRealtimeKitLimits();
}

bool LinuxRealtimeCalls::limitRealtimeTime(std::int64_t microseconds)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    // Only ever lowered: raising a hard limit needs privilege.
    const rlim_t most = static_cast<rlim_t>(microseconds);
    // For example, with a hard limit of 200000 µs, asking for 100000 sets both limits to 100000.
    // Asking for 500000 leaves the hard limit at 200000, and the soft limit is kept no higher than
    // it.
    limit.rlim_max = std::min(limit.rlim_max, most);
    limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

std::int64_t LinuxRealtimeCalls::callingThreadId()
{
    return gettid();
}

bool LinuxRealtimeCalls::makeThreadRealtime(std::int64_t threadId, int priority)
{
    return askRealtimeKitForThread(threadId, priority);
}
