/*
 * Reads an ALSA device through AlsaCaptureCalls in blocks of sampleRate/100 frames and mixes the
 * interleaved 16-bit channels into mono floats. Each block is stamped from next_, the running
 * sample index, and start_, the time of sample 0. start_ is refined on every read from the frames
 * still waiting and the reported time. After a recovered error, next_ jumps to the index the
 * elapsed time implies. stop may come from another thread: it sets stopped_ and interrupts the
 * wait.
 */
#include "platform/audio/AlsaCapture.h"

#include "platform/audio/SampleTiming.h"
#include "platform/runtime/RunTimeError.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

constexpr int BlocksPerSecond = 100;
// The format asked for is one channel at 48000 Hz with a period of 480 frames.
constexpr CaptureFormat Wanted{1, 48000, 48000 / BlocksPerSecond};
// The time of sample 0 may rise by 200 ppm of the time passed, faster than a sound card's clock
// drifts from the system's, so that a late read does not shift the stamps at once.
constexpr std::int64_t CreepDivisor = 5000;

} // namespace

AlsaCapture::AlsaCapture(const QByteArray& device, std::unique_ptr<AlsaCaptureCalls> calls)
    : device_(device), calls_(std::move(calls)), format_(Wanted)
{
    if (const int error = calls_->open(device_); error < 0)
        fail(error);
    // A constructor that throws gets no destructor, so the opened device is closed here before the
    // error is rethrown.
    try {
        takeFormat();
    } catch (const RunTimeError&) {
        calls_->close();
        throw;
    }
    // Blocks stay as short as asked whatever period the device took.
    blockFrames_ = format_.sampleRate / BlocksPerSecond;
    interleaved_.resize(static_cast<std::size_t>(format_.channels * blockFrames_));
}

AlsaCapture::~AlsaCapture()
{
    calls_->close();
}

void AlsaCapture::takeFormat()
{
    if (const int error = calls_->setFormat(format_); error < 0)
        fail(error);
    const bool rateRead = format_.sampleRate >= LowestSampleRate && format_.sampleRate <= HighestSampleRate;
    if (format_.channels < 1 || format_.channels > 2 || !rateRead)
        throw RunTimeError(ErrorNumber::DeviceUnavailable,
                           QStringLiteral("ALSA capture device '%1' gives %2 at %3 Hz: Velkor reads 1 or 2 "
                                          "channels at %4 to %5 Hz (a plughw: device converts)")
                               .arg(QString::fromLocal8Bit(device_))
                               .arg(format_.channels == 1 ? QStringLiteral("1 channel")
                                                          : QStringLiteral("%1 channels").arg(format_.channels))
                               .arg(format_.sampleRate)
                               .arg(LowestSampleRate)
                               .arg(HighestSampleRate));
}

SampleTime AlsaCapture::read(std::vector<float>& block)
{
    block.clear();
    while (!stopped_) {
        const long got = calls_->readFrames(interleaved_.data(), blockFrames_);
        // The device opened without blocking, so "nothing yet" means wait and try again. The loop
        // re-checks stopped_ each time, so stop ends it.
        if (got == -EAGAIN || got == 0) {
            if (const int error = calls_->waitForFrames(); error < 0)
                fail(error);
            continue;
        }
        if (got < 0) {
            recoverOrFail(static_cast<int>(got));
            continue;
        }
        long waiting = 0;
        std::int64_t now = 0;
        if (const int error = calls_->framesWaiting(waiting, now); error < 0) {
            // The frames cannot be placed in time; losing them is counted from the time, as for an overrun.
            recoverOrFail(error);
            continue;
        }
        // This is the time covered by the frames just read plus those still waiting, so now minus
        // it is when this block's first frame was taken. For example, 480 read plus 960 waiting at
        // 48000 Hz gives 30 ms.
        const std::int64_t sinceFirst = samplesDuration(got + waiting, format_.sampleRate);
        if (framesLost_ && start_) {
            const double passed = static_cast<double>(now - sinceFirst - *start_);
            // After a loss, the first index is worked out from the time since sample 0. For
            // example, 2.5 s at 48000 Hz gives 120000. max keeps the index from moving back.
            next_ = std::max<std::int64_t>(next_, std::llround(passed * format_.sampleRate / 1e9));
        }
        framesLost_ = false;
        // The shown start is this block's first-frame time minus the duration of the next_ samples
        // before it.
        followStart(now - sinceFirst - samplesDuration(next_, format_.sampleRate), now);
        mixInto(block, got);
        const SampleTime time{next_, timeOf(next_)};
        next_ += got;
        return time;
    }
    // Once stopped, the block is empty and is stamped with the next index, with time 0 if sample 0
    // was never placed.
    return {next_, start_ ? timeOf(next_) : 0};
}

void AlsaCapture::stop()
{
    stopped_ = true;
    calls_->interrupt();
}

void AlsaCapture::fail(int error) const
{
    throw RunTimeError(RunTimeError::fromErrno(-error).number(),
                       QStringLiteral("ALSA capture device '%1': %2")
                           .arg(QString::fromLocal8Bit(device_), calls_->describe(error)));
}

void AlsaCapture::recoverOrFail(int error)
{
    if (const int failure = calls_->recover(error); failure < 0)
        fail(failure);
    framesLost_ = true;
}

void AlsaCapture::followStart(std::int64_t shownStart, std::int64_t now)
{
    // A read shows sample 0 no earlier than it was taken, later by however long the read was
    // delayed: the earliest shown is the truest.
    start_ = start_ ? std::min(shownStart, *start_ + (now - lastRead_) / CreepDivisor) : shownStart;
    lastRead_ = now;
}

std::int64_t AlsaCapture::timeOf(std::int64_t index) const
{
    return *start_ + samplesDuration(index, format_.sampleRate);
}

void AlsaCapture::mixInto(std::vector<float>& block, long frames) const
{
    block.resize(static_cast<std::size_t>(frames));
    // Dividing by 32768 brings a 16-bit sample into -1 to 1, and dividing by the channel count
    // turns the sum into the mean. The int sum of two samples cannot overflow.
    const float scale = 1.0f / (32768.0f * static_cast<float>(format_.channels));
    const std::int16_t* sample = interleaved_.data();
    for (float& mixed : block) {
        int sum = 0;
        for (int channel = 0; channel < format_.channels; ++channel)
            sum += *sample++;
        mixed = static_cast<float>(sum) * scale;
    }
}
