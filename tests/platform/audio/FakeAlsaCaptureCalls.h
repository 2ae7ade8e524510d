#pragma once

#include "platform/audio/AlsaCaptureCalls.h"

#include <QByteArrayList>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <variant>
#include <vector>

// What one read of the device gives: the frames taken, with the frames still waiting after them
// and the monotonic time of that count; or an error.
struct CapturedFrames {
    std::vector<std::int16_t> interleaved;
    long waiting;
    std::int64_t nanoseconds;
};
using CaptureStep = std::variant<CapturedFrames, int>;

// A capture device as the tests script it. Reads take the steps in order; with none left the
// device has nothing to read, and a wait lasts until interrupt. The reading thread and a
// stopping one both call in, so the state is guarded.
class FakeAlsaCaptureCalls : public AlsaCaptureCalls {
public:
    // Set by the test before the capture opens.
    int openError = 0;
    int formatError = 0;
    CaptureFormat given{1, 48000, 480};
    int recoverError = 0;

    // Seen by the test.
    QByteArrayList opened;
    std::vector<CaptureFormat> asked;
    std::vector<int> recovered;
    int waits = 0;
    bool closed = false;

    void script(CaptureStep step)
    {
        const std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
    }

    // Returns once a wait has begun with nothing to read.
    void awaitIdleWait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return idleWait_; });
    }

    int open(const QByteArray& device) override
    {
        opened.append(device);
        return openError;
    }

    int setFormat(CaptureFormat& format) override
    {
        asked.push_back(format);
        format = given;
        return formatError;
    }

    long readFrames(std::int16_t* interleaved, long frames) override
    {
        const std::lock_guard lock(mutex_);
        if (steps_.empty())
            return -EAGAIN;
        const CaptureStep step = steps_.front();
        steps_.pop_front();
        if (const int* error = std::get_if<int>(&step))
            return *error;
        const auto& captured = std::get<CapturedFrames>(step);
        const long taken = static_cast<long>(captured.interleaved.size()) / given.channels;
        if (taken > frames) {
            ADD_FAILURE() << "a step of " << taken << " frames for a read of " << frames;
            return -EINVAL;
        }
        std::memcpy(interleaved, captured.interleaved.data(), captured.interleaved.size() * sizeof(std::int16_t));
        lastWaiting_ = captured.waiting;
        lastNanoseconds_ = captured.nanoseconds;
        return taken;
    }

    int framesWaiting(long& frames, std::int64_t& nanoseconds) override
    {
        const std::lock_guard lock(mutex_);
        frames = lastWaiting_;
        nanoseconds = lastNanoseconds_;
        return 0;
    }

    int waitForFrames() override
    {
        std::unique_lock lock(mutex_);
        ++waits;
        idleWait_ = steps_.empty();
        changed_.notify_all();
        changed_.wait(lock, [this] { return interrupted_ || !steps_.empty(); });
        return 0;
    }

    void interrupt() override
    {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
        changed_.notify_all();
    }

    int recover(int error) override
    {
        recovered.push_back(error);
        return recoverError;
    }

    void close() override { closed = true; }

    QString describe(int error) const override { return QString::fromLocal8Bit(std::strerror(-error)); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<CaptureStep> steps_;
    long lastWaiting_ = 0;
    std::int64_t lastNanoseconds_ = 0;
    bool idleWait_ = false;
    bool interrupted_ = false;
};

// The calls a capture owns, made on a fake that the test keeps, so that it outlives the capture.
class CallsOn : public AlsaCaptureCalls {
public:
    explicit CallsOn(FakeAlsaCaptureCalls& fake) : fake_(fake) {}

    int open(const QByteArray& device) override { return fake_.open(device); }
    int setFormat(CaptureFormat& format) override { return fake_.setFormat(format); }
    long readFrames(std::int16_t* interleaved, long frames) override { return fake_.readFrames(interleaved, frames); }
    int framesWaiting(long& frames, std::int64_t& nanoseconds) override
    {
        return fake_.framesWaiting(frames, nanoseconds);
    }
    int waitForFrames() override { return fake_.waitForFrames(); }
    void interrupt() override { fake_.interrupt(); }
    int recover(int error) override { return fake_.recover(error); }
    void close() override { fake_.close(); }
    QString describe(int error) const override { return fake_.describe(error); }

private:
    FakeAlsaCaptureCalls& fake_;
};
