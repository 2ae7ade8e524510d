#pragma once

#include "platform/runtime/TimingPriority.h"
#include "platform/system/SystemClock.h"

#include <pthread.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

// A thread that sleeps to a deadline every period, as the keying thread sleeps to its key
// changes, at the priority given, and notes each wake-up that came late by more than a
// threshold. Beside the keyer at its priority: where the keyer and the probe are late together
// the machine stalled both (the VM's steal, another real-time task); where the keyer alone is
// late the cause is its own. A hypervisor stalls one virtual CPU at a time, so there is one such
// probe held to each CPU. At normal priority a probe stands for the window's thread, which hands
// the keyer its characters.
// The stalls go into a ring of fixed size, so that the probe's memory does not grow however long
// it runs; the latest Capacity are kept.
class DeadlineProbe {
public:
    static constexpr std::int64_t PeriodNanoseconds = 1'000'000;
    static constexpr std::int64_t StallNanoseconds = 500'000;
    static constexpr std::size_t Capacity = 1 << 16;

    struct Stall {
        std::int64_t due;  // the deadline the probe slept to
        std::int64_t late; // how long after it the probe woke
    };

    // On the CPU given, or wherever the scheduler puts it.
    explicit DeadlineProbe(TimingPriority& priority, std::optional<int> cpu = std::nullopt)
        : thread_([this, &priority, cpu] { run(priority, cpu); })
    {
    }
    ~DeadlineProbe()
    {
        stop_ = true;
        thread_.join();
    }
    DeadlineProbe(const DeadlineProbe&) = delete;
    DeadlineProbe& operator=(const DeadlineProbe&) = delete;

    // True once the probe's thread runs at real-time priority.
    bool realtime() const { return realtime_; }
    // How many stalls were noted in all; the latest Capacity of them can be read with stall().
    std::size_t stalls() const { return noted_.load(std::memory_order_acquire); }
    const Stall& stall(std::size_t index) const { return ring_[index % Capacity]; }
    std::int64_t worst() const { return worst_; }

    // The longest stall the probe saw from a deadline in [from, to]; 0 when none.
    std::int64_t worstBetween(std::int64_t from, std::int64_t to) const
    {
        const std::size_t count = stalls();
        std::int64_t longest = 0;
        for (std::size_t i = count > Capacity ? count - Capacity : 0; i < count; ++i) {
            const Stall& seen = stall(i);
            // A stall that began before the window and lasted into it counts too.
            if (seen.due <= to && seen.due + seen.late >= from)
                longest = std::max(longest, seen.late);
        }
        return longest;
    }

private:
    void run(TimingPriority& priority, std::optional<int> cpu)
    {
        if (cpu) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(*cpu, &set);
            pthread_setaffinity_np(pthread_self(), sizeof set, &set);
        }
        realtime_ = priority.raiseCallingThread();
        SystemClock clock;
        std::int64_t due = clock.monotonicNanoseconds();
        while (!stop_) {
            due += PeriodNanoseconds;
            clock.sleepUntil(due);
            const std::int64_t late = clock.monotonicNanoseconds() - due;
            if (late <= StallNanoseconds)
                continue;
            const std::size_t index = noted_.load(std::memory_order_relaxed);
            ring_[index % Capacity] = Stall{due, late};
            noted_.store(index + 1, std::memory_order_release);
            worst_ = std::max<std::int64_t>(worst_, late);
            // The deadlines missed meanwhile are one stall, not a burst of them.
            due += late - late % PeriodNanoseconds;
        }
    }

    std::array<Stall, Capacity> ring_{};
    std::atomic<std::size_t> noted_{0};
    std::atomic<std::int64_t> worst_{0};
    std::atomic<bool> realtime_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
