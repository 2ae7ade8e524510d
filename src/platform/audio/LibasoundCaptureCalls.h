#pragma once

#include "platform/audio/AlsaCaptureCalls.h"

struct _snd_pcm;

// The capture calls made through libasound, with an eventfd of its own beside the device's
// descriptors so that interrupt wakes a wait.
class LibasoundCaptureCalls : public AlsaCaptureCalls {
public:
    LibasoundCaptureCalls() = default;
    ~LibasoundCaptureCalls() override;
    LibasoundCaptureCalls(const LibasoundCaptureCalls&) = delete;
    LibasoundCaptureCalls& operator=(const LibasoundCaptureCalls&) = delete;

    int open(const QByteArray& device) override;
    int setFormat(CaptureFormat& format) override;
    long readFrames(std::int16_t* interleaved, long frames) override;
    int framesWaiting(long& frames, std::int64_t& nanoseconds) override;
    int waitForFrames() override;
    void interrupt() override;
    int recover(int error) override;
    void close() override;
    QString describe(int error) const override;

private:
    _snd_pcm* pcm_ = nullptr;
    int wakeFd_ = -1;
};
