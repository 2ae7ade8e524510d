#pragma once

#include "platform/audio/SampleSource.h"
#include "platform/runtime/RunTimeError.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

// Audio given as fast as it is read, stamped from a time of our choosing; when it runs out, reads
// wait for more (as a capture with nothing more to give yet) until stopped; or raise the failure given.
class ScriptedSamples : public SampleSource {
public:
    ScriptedSamples(int rate, std::vector<float> samples, std::int64_t start,
                    std::optional<RunTimeError> failure = std::nullopt)
        : rate_(rate), samples_(std::move(samples)), start_(start), failure_(std::move(failure))
    {
    }

    int sampleRate() const override { return rate_; }
    SampleTime read(std::vector<float>& block) override
    {
        block.clear();
        std::unique_lock<std::mutex> lock(mutex_);
        if (next_ == samples_.size() && failure_)
            throw *failure_;
        changed_.wait(lock, [this] { return stopped_ || next_ < samples_.size(); });
        const std::size_t index = next_;
        if (!stopped_) {
            const std::size_t end = std::min(samples_.size(), next_ + BlockLength);
            block.assign(samples_.begin() + static_cast<std::ptrdiff_t>(next_),
                         samples_.begin() + static_cast<std::ptrdiff_t>(end));
            next_ = end;
        }
        return {static_cast<std::int64_t>(index), start_ + static_cast<std::int64_t>(index) * 1'000'000'000 / rate_};
    }
    void stop() override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    // More audio after what was given.
    void give(const std::vector<float>& samples)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        samples_.insert(samples_.end(), samples.begin(), samples.end());
        changed_.notify_all();
    }

private:
    static constexpr std::size_t BlockLength = 80;
    int rate_;
    std::vector<float> samples_;
    std::int64_t start_;
    std::optional<RunTimeError> failure_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
};
