#pragma once

#include "core/KeyingExecutor.h"
#include "core/KeyingLine.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/EventLoopWake.h"
#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/PriorityInheritingMutex.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

class Clock;
class PortIo;
class TimingPriority;

// A thread of its own keys the steps, sleeping to each deadline, so that the window's thread
// never waits for the line. It raises its priority once as it starts. A failure of the port
// drops what is queued and is reported on the window's thread through the event loop; until the
// report has been made, steps handed over are dropped and none is asked for. When a step ends and
// the thread becomes ready for the next one, the window's thread is told through the event loop,
// so that it need not keep asking. The thread wakes the loop through an eventfd, never through a
// lock of the loop's.
class KeyingThread : public KeyingExecutor {
public:
    // Long waits are slept in slices of at most this, so that Quit or an abort never waits long
    // for the thread; the last ExactStretch or more before a deadline is one exact sleep.
    static constexpr std::int64_t DozeSlice = 5'000'000;
    static constexpr std::int64_t ExactStretch = 2'000'000;

    using FailureReport = std::function<void(const RunTimeError&)>;

    KeyingThread(PortIo& port, Clock& clock, TimingPriority& priority, FailureReport report,
                 std::function<void()> readyAgain = {});
    // Aborts and joins the thread.
    ~KeyingThread() override;
    KeyingThread(const KeyingThread&) = delete;
    KeyingThread& operator=(const KeyingThread&) = delete;

    void hand(KeyingStep step) override;
    bool readyForNextStep() override;
    bool keying() override;
    bool keyUpAfterCurrentStep(std::int16_t address) override;
    bool keyUpAtOnce(std::int16_t address) override;
    void abort() override;
    void waitOutPending() override;
    std::int64_t silenceEnds() override;

private:
    // A step, or the key-up that ends a Stop (then it has no actions).
    struct Queued {
        KeyingStep actions;
        std::size_t written = 0;
        std::optional<std::int16_t> keyUpFrom;
    };

    void run();
    // Makes the front's next write, or its key-up; the lock is held.
    void keyFront();
    void waitUntil(std::int64_t due);
    void fail(const RunTimeError& error);
    // Keeps the count the window's thread reads, and wakes those waiting for an empty queue.
    void queueChanged();
    // On the window's thread: what the keying thread woke it for.
    void woken();

    PortIo& port_;
    Clock& clock_;
    TimingPriority& priority_;
    FailureReport report_;
    std::function<void()> readyAgain_;
    KeyingLine line_;
    // Held by the window's thread to hand over and by this one to key: it inherits priority,
    // so that the keying thread never waits behind a window's thread kept from running.
    PriorityInheritingMutex mutex_;
    PriorityInheritingCondition handed_;
    PriorityInheritingCondition emptied_;
    // The front is the step being keyed.
    std::deque<Queued> queue_;
    // The window's thread asks these every tick without the lock, so that it never holds the
    // keying thread up at a deadline.
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> aborted_{false};
    // An abort's key-up waits at the front: the wait for the next deadline ends.
    std::atomic<bool> cutShort_{false};
    // Handed to the window's thread, which the wake tells: the failure under the lock.
    std::optional<RunTimeError> unreported_;
    std::atomic<bool> readyToTell_{false};
    EventLoopWake wake_{[this] { woken(); }};
    std::thread thread_;
};
