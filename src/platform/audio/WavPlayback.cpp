/*
 * Paces a WAV stream out in real time, a hundredth of a second per block, timed from the first
 * read on the injected clock. read waits under the mutex until a block is due, then fills it from
 * the stream outside the lock. stop, from another thread, sets the flag and wakes that wait.
 */
#include "platform/audio/WavPlayback.h"

#include <chrono>
#include <utility>

namespace {

constexpr int BlocksPerSecond = 100;

} // namespace

void WavPlayback::waitOnMonotonicClock(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                                       std::int64_t deadline)
{
    // steady_clock is CLOCK_MONOTONIC on Linux.
    condition.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline)));
}

WavPlayback::WavPlayback(WavStream stream, Clock clock, DeadlineWait wait)
    : stream_(std::move(stream)), sampleRate_(stream_.sampleRate()), blockLength_(sampleRate_ / BlocksPerSecond),
      clock_(std::move(clock)), wait_(std::move(wait))
{
}

SampleTime WavPlayback::read(std::vector<float>& block)
{
    block.clear();
    if (!started_) {
        start_ = clock_();
        started_ = true;
    }
    // The block is due when the sample after its last one is due; at 44100 Hz the first 441-sample
    // block is due a hundredth of a second after the start.
    const std::int64_t due = timeOf(next_ + blockLength_);
    const SampleTime time{next_, timeOf(next_)};
    {
        std::unique_lock lock(mutex_);
        while (!stopped_ && clock_() < due)
            wait_(wake_, lock, due);
        if (stopped_)
            return time;
    }
    // Past the sound's end, silence.
    block.assign(static_cast<std::size_t>(blockLength_), 0.0f);
    stream_.read(block.data(), block.size());
    next_ += blockLength_;
    return time;
}

void WavPlayback::stop()
{
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    wake_.notify_all();
}

std::int64_t WavPlayback::timeOf(std::int64_t index) const
{
    return start_ + samplesDuration(index, sampleRate_);
}
