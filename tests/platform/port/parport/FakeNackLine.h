#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The nAck input of a parallel port as a watch meets it, from the watch's own thread: the line's
// level over time on a clock of the line's own, which moves on only where the watch sleeps or
// waits for the interrupt, and the port's interrupts, one as the line goes one way. The other
// status bits change at every read. Once the watch would sleep past the end of the script it is
// held there until released, so that a test can take every change stamped up to then.
class FakeNackLine {
public:
    struct Change {
        std::int64_t nanoseconds;
        bool high;
    };
    // From the interrupt to the woken thread's first look at the clock.
    static constexpr std::int64_t WakeLatency = 20'000;

    FakeNackLine(bool startHigh, std::vector<Change> changes, std::int64_t end, bool interruptsAsItRises = true)
        : startHigh_(startHigh), changes_(std::move(changes)), end_(end), interruptEdge_(interruptsAsItRises)
    {
    }

    std::int64_t now()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return now_;
    }
    void sleepUntil(std::int64_t deadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        moveTo(std::max(now_, deadline), lock);
    }
    int waitForInterrupt(std::int64_t deadline, bool& interrupted)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++interruptWaits_;
        interrupted = interruptIn(clearedAt_, now_).has_value();
        if (interrupted)
            return 0;
        const std::optional<std::int64_t> interrupt = interruptIn(now_, deadline);
        interrupted = interrupt.has_value();
        moveTo(interrupted ? *interrupt + WakeLatency : std::max(now_, deadline), lock);
        return 0;
    }
    void clearInterrupts()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        clearedAt_ = now_;
    }
    int readStatus(unsigned char& status)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (readFailure_ && now_ >= readFailure_->first)
            return readFailure_->second;
        otherBits_ ^= 0x88;
        status = static_cast<unsigned char>(otherBits_ | (highAt(now_) ? 0x40 : 0));
        return 0;
    }

    // Status reads from this time on fail with the errno.
    void failReadsFrom(std::int64_t nanoseconds, int errnoValue)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        readFailure_.emplace(nanoseconds, errnoValue);
    }
    // Returns once the watch is held at the end of the script.
    void waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    int interruptWaits()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return interruptWaits_;
    }

private:
    bool highAt(std::int64_t time) const
    {
        bool high = startHigh_;
        for (const Change& change : changes_)
            if (change.nanoseconds <= time)
                high = change.high;
        return high;
    }
    // The first change to the level that interrupts, after from and by to.
    std::optional<std::int64_t> interruptIn(std::int64_t from, std::int64_t to) const
    {
        for (const Change& change : changes_)
            if (change.nanoseconds > from && change.nanoseconds <= to && change.high == interruptEdge_)
                return change.nanoseconds;
        return std::nullopt;
    }
    void moveTo(std::int64_t time, std::unique_lock<std::mutex>& lock)
    {
        if (time > end_ && !released_) {
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        now_ = time;
    }

    const bool startHigh_;
    const std::vector<Change> changes_;
    const std::int64_t end_;
    const bool interruptEdge_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_ = 0;
    std::int64_t clearedAt_ = 0;
    unsigned char otherBits_ = 0x07;
    std::optional<std::pair<std::int64_t, int>> readFailure_;
    int interruptWaits_ = 0;
    bool held_ = false;
    bool released_ = false;
};
