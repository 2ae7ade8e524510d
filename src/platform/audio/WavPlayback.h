#pragma once

#include "platform/audio/SampleSource.h"
#include "platform/audio/SampleTiming.h"
#include "platform/runtime/SteadyClock.h"
#include "platform/audio/WavFile.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// A WAV file's sound given as if captured live: once, in real time from the first read, then
// silence for ever. Each block comes when its last sample is due, and is read from the file only
// then, so that one block is held whatever the file's length.
class WavPlayback : public SampleSource {
public:
    using Clock = std::function<std::int64_t()>;
    // Waits on the condition (its lock held) until notified or the clock reaches the deadline;
    // it may return sooner.
    using DeadlineWait =
        std::function<void(std::condition_variable&, std::unique_lock<std::mutex>&, std::int64_t deadline)>;
    static void waitOnMonotonicClock(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                                     std::int64_t deadline);

    explicit WavPlayback(WavStream stream, Clock clock = steadyNanoseconds, DeadlineWait wait = waitOnMonotonicClock);

    int sampleRate() const override { return sampleRate_; }
    // Raises the file's RunTimeError, naming it.
    SampleTime read(std::vector<float>& block) override;
    void stop() override;

private:
    std::int64_t timeOf(std::int64_t index) const;

    // The reading thread's alone, read outside the lock, so that a stop never waits on the file.
    WavStream stream_;
    const int sampleRate_;
    const std::int64_t blockLength_;
    Clock clock_;
    DeadlineWait wait_;
    // Guards stopped_, which a stop sets from another thread, and the wait on it.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    // The reading thread's alone.
    std::int64_t start_ = 0;
    bool started_ = false;
    std::int64_t next_ = 0;
};
