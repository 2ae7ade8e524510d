/*
 * Wraps a pthread condition variable whose timed waits run on CLOCK_MONOTONIC; waitOnce turns a
 * nanosecond deadline into the absolute timespec pthread_cond_timedwait takes, and the header's
 * wait loops call it until their predicate holds.
 */
#include "platform/runtime/PriorityInheritingCondition.h"

#include <cerrno>
#include <ctime>
#include <system_error>

PriorityInheritingCondition::PriorityInheritingCondition()
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Set before init, so the timespec built in waitOnce is read on this clock.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    const int error = pthread_cond_init(&condition_, &attributes);
    pthread_condattr_destroy(&attributes);
    if (error)
        throw std::system_error(error, std::generic_category(), "pthread_cond_init");
}

PriorityInheritingCondition::~PriorityInheritingCondition()
{
    pthread_cond_destroy(&condition_);
}

void PriorityInheritingCondition::notify_one()
{
    pthread_cond_signal(&condition_);
}

void PriorityInheritingCondition::notify_all()
{
    pthread_cond_broadcast(&condition_);
}

bool PriorityInheritingCondition::waitOnce(Lock& lock, std::int64_t deadline)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    // A deadline before the clock's start has passed as surely as any other.
    if (deadline < 0)
        deadline = 0;
    // For example, 2'500'000'000 ns gives 2 s and 500'000'000 ns.
    const timespec until{static_cast<time_t>(deadline / NanosecondsPerSecond),
                         static_cast<long>(deadline % NanosecondsPerSecond)};
    return pthread_cond_timedwait(&condition_, lock.mutex()->native_handle(), &until) == ETIMEDOUT;
}
