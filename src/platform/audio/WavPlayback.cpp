#include "platform/audio/WavPlayback.h"

#include <algorithm>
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

WavPlayback::WavPlayback(WavAudio audio, Clock clock, DeadlineWait wait)
    : audio_(std::move(audio)), blockLength_(audio_.sampleRate / BlocksPerSecond),
      clock_(std::move(clock)), wait_(std::move(wait))
{
}

SampleTime WavPlayback::read(std::vector<float>& block)
{
    block.clear();
    std::unique_lock lock(mutex_);
    if (!started_) {
        start_ = clock_();
        started_ = true;
    }
    const std::int64_t due = timeOf(next_ + blockLength_);
    while (!stopped_ && clock_() < due)
        wait_(wake_, lock, due);
    const SampleTime time{next_, timeOf(next_)};
    if (stopped_)
        return time;

    block.assign(static_cast<std::size_t>(blockLength_), 0.0f);
    const auto total = static_cast<std::int64_t>(audio_.samples.size());
    if (next_ < total) {
        const auto from = audio_.samples.begin() + next_;
        std::copy(from, from + std::min(blockLength_, total - next_), block.begin());
    }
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
    return start_ + samplesDuration(index, audio_.sampleRate);
}
