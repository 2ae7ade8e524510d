/*
 * Creates a pthread mutex with the priority-inheritance protocol and gives it the lock, try_lock
 * and unlock that std::unique_lock expects; failures of init, lock and try_lock become
 * std::system_error through check.
 */
#include "platform/runtime/PriorityInheritingMutex.h"

#include <cerrno>
#include <system_error>

namespace {

void check(int error, const char* what)
{
    if (error)
        throw std::system_error(error, std::generic_category(), what);
}

} // namespace

PriorityInheritingMutex::PriorityInheritingMutex()
{
    pthread_mutexattr_t attributes;
    check(pthread_mutexattr_init(&attributes), "pthread_mutexattr_init");
    const int protocol = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    // When setting the protocol fails, init is skipped and that error is thrown, after the
    // attributes are destroyed.
    const int created = protocol ? protocol : pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
    check(created, "pthread_mutex_init");
}

PriorityInheritingMutex::~PriorityInheritingMutex()
{
    pthread_mutex_destroy(&mutex_);
}

void PriorityInheritingMutex::lock()
{
    check(pthread_mutex_lock(&mutex_), "pthread_mutex_lock");
}

bool PriorityInheritingMutex::try_lock()
{
    const int error = pthread_mutex_trylock(&mutex_);
    // EBUSY means the mutex is held elsewhere, an ordinary answer rather than an error.
    if (error == EBUSY)
        return false;
    check(error, "pthread_mutex_trylock");
    return true;
}

void PriorityInheritingMutex::unlock()
{
    pthread_mutex_unlock(&mutex_);
}
