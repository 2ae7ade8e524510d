#pragma once

#include "platform/runtime/PriorityInheritingMutex.h"

#include <cstdint>
#include <mutex>
#include <pthread.h>

// A condition variable on a PriorityInheritingMutex: while a thread waits, the mutex is free;
// when it wakes, it takes the mutex back with the mutex's priority inheritance. Deadlines are on
// the monotonic clock, so a change of the wall clock neither ends a wait nor stretches it.
class PriorityInheritingCondition {
public:
    using Lock = std::unique_lock<PriorityInheritingMutex>;

    PriorityInheritingCondition();
    ~PriorityInheritingCondition();
    PriorityInheritingCondition(const PriorityInheritingCondition&) = delete;
    PriorityInheritingCondition& operator=(const PriorityInheritingCondition&) = delete;

    void notify_one();
    void notify_all();

    template <typename Predicate> void wait(Lock& lock, Predicate ready)
    {
        while (!ready())
            pthread_cond_wait(&condition_, lock.mutex()->native_handle());
    }

    // Waits until ready or the monotonic clock reaches the deadline, in nanoseconds; gives ready().
    template <typename Predicate> bool waitUntil(Lock& lock, std::int64_t deadline, Predicate ready)
    {
        while (!ready()) {
            if (waitOnce(lock, deadline))
                return ready();
        }
        return true;
    }

private:
    // True once the deadline has passed.
    bool waitOnce(Lock& lock, std::int64_t deadline);

    pthread_cond_t condition_;
};
