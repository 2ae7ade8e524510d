#pragma once

#include "platform/audio/AlsaCaptureCalls.h"
#include "platform/audio/LibasoundCaptureCalls.h"
#include "platform/audio/SampleSource.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// An ALSA capture device heard as mono (two channels are mixed by the mean), at the rate nearest
// 48000 Hz that it gives, in blocks of about 10 ms. Each block is stamped with the time its first
// sample was taken, worked out from the frames still waiting in the device when it was read;
// frames lost to an overrun are counted from the time, so that later stamps stay true.
class AlsaCapture : public SampleSource {
public:
    // Opens the device ("default" for the system's choice). Raises RunTimeError naming it.
    explicit AlsaCapture(const QByteArray& device,
                         std::unique_ptr<AlsaCaptureCalls> calls = std::make_unique<LibasoundCaptureCalls>());
    ~AlsaCapture() override;
    AlsaCapture(const AlsaCapture&) = delete;
    AlsaCapture& operator=(const AlsaCapture&) = delete;

    int sampleRate() const override { return format_.sampleRate; }
    SampleTime read(std::vector<float>& block) override;
    void stop() override;

private:
    void takeFormat();
    [[noreturn]] void fail(int error) const;
    void recoverOrFail(int error);
    // Follows the time of sample 0 as the latest read shows it.
    void followStart(std::int64_t shownStart, std::int64_t now);
    std::int64_t timeOf(std::int64_t index) const;
    void mixInto(std::vector<float>& block, long frames) const;

    const QByteArray device_;
    std::unique_ptr<AlsaCaptureCalls> calls_;
    CaptureFormat format_;
    long blockFrames_ = 0;
    std::vector<std::int16_t> interleaved_;
    std::atomic<bool> stopped_{false};
    std::int64_t next_ = 0;
    std::optional<std::int64_t> start_;
    std::int64_t lastRead_ = 0;
    bool framesLost_ = false;
};
