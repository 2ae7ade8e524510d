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
// silence for ever. Each block comes when its last sample is due.
class WavPlayback : public SampleSource {
public:
    using Clock = std::function<std::int64_t()>;
    // Waits on the condition (its lock held) until notified or the clock reaches the deadline;
    // it may return sooner.
    using DeadlineWait =
        std::function<void(std::condition_variable&, std::unique_lock<std::mutex>&, std::int64_t deadline)>;
    static void waitOnMonotonicClock(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                                     std::int64_t deadline);

    explicit WavPlayback(WavAudio audio, Clock clock = steadyNanoseconds, DeadlineWait wait = waitOnMonotonicClock);

    int sampleRate() const override { return audio_.sampleRate; }
    SampleTime read(std::vector<float>& block) override;
    void stop() override;

private:
    std::int64_t timeOf(std::int64_t index) const;

    const WavAudio audio_;
    const std::int64_t blockLength_;
    Clock clock_;
    DeadlineWait wait_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::int64_t start_ = 0;
    bool started_ = false;
    std::int64_t next_ = 0;
};
