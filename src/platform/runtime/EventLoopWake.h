#pragma once

#include <QSocketNotifier>
#include <functional>

// Wakes the event loop of the thread that made it, from any thread, without taking a lock: a
// timing thread writes an eventfd that the loop watches. (A queued call would take the loop's
// lock of posted events, which a normal thread holds.) Wakes that come before the loop looks
// are one; the loop's side takes what was handed over from state of its own hand-over.
class EventLoopWake {
public:
    // Raises RunTimeError when the eventfd cannot be made.
    explicit EventLoopWake(std::function<void()> woken);
    ~EventLoopWake();
    EventLoopWake(const EventLoopWake&) = delete;
    EventLoopWake& operator=(const EventLoopWake&) = delete;

    // Callable from any thread; woken is called on the loop's thread.
    void wake();

private:
    int fd_;
    std::function<void()> woken_;
    QSocketNotifier notifier_;
};
