#pragma once

#include <pthread.h>

// A mutex whose holder runs at the priority of the most urgent thread waiting for it, so that a
// timing thread never waits behind a normal thread that a third one keeps from running. Shared
// by a timing thread and a normal one, state is guarded by one of these, never by std::mutex.
// It locks as std::mutex does, so std::lock_guard and std::unique_lock take it.
class PriorityInheritingMutex {
public:
    PriorityInheritingMutex();
    ~PriorityInheritingMutex();
    PriorityInheritingMutex(const PriorityInheritingMutex&) = delete;
    PriorityInheritingMutex& operator=(const PriorityInheritingMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    pthread_mutex_t* native_handle() { return &mutex_; }

private:
    pthread_mutex_t mutex_;
};
