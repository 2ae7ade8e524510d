#pragma once

#include "platform/system/Clock.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

// A monotonic clock for a thread that sleeps through it: each sleep blocks until the test moves
// the time on to its deadline. The test waits until the thread has begun a sleep, learns its
// deadline, and moves time; so a thread's key changes come at times the test chose.
class SteppedClock : public Clock {
public:
    explicit SteppedClock(std::int64_t start) : now_(start) {}

    double secondsSinceMidnight() override { return 0; }
    QString timeOfDay() override { return QStringLiteral("09:05:07"); }
    QString date() override { return QStringLiteral("12-25-2003"); }
    std::int64_t monotonicNanoseconds() override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return now_;
    }
    void sleepUntil(std::int64_t deadline) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (now_ >= deadline)
            return;
        sleeper_ = deadline;
        changed_.notify_all();
        changed_.wait(lock, [&] { return now_ >= deadline; });
    }
    void doze(std::int64_t until) override { sleepUntil(until); }

    // The deadline of the sleep under way, once one has begun; nothing when none begins within
    // a few seconds of real time (the thread went idle: the test has gone wrong).
    std::optional<std::int64_t> awaitSleeper()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(5), [&] { return sleeper_.has_value(); }))
            return std::nullopt;
        return sleeper_;
    }
    // Moves the time on, waking each sleep whose deadline it reaches.
    void moveTo(std::int64_t now)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        now_ = now;
        if (sleeper_ && now_ >= *sleeper_)
            sleeper_.reset();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_;
    std::optional<std::int64_t> sleeper_;
};
