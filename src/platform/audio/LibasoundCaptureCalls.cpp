/*
 * Carries out each capture step directly on libasound. It opens the device for non-blocking
 * capture, negotiates interleaved signed 16-bit hardware parameters, reads frames, and reports how
 * many frames wait and when. It also blocks in poll until frames arrive or interrupt is called. An
 * eventfd opened with the device sits beside the device's poll descriptors, and interrupt writes
 * to it from another thread to end a wait. close releases both, may run more than once, and is
 * called again by the destructor.
 */
#include "platform/audio/LibasoundCaptureCalls.h"

#include "platform/audio/AlsaDiagnostics.h"

#include "platform/audio/SampleTiming.h"
#include "platform/runtime/SteadyClock.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace {

// Enough for the reader to fall behind for a while without losing samples.
constexpr unsigned BufferMicroseconds = 500000;

} // namespace

LibasoundCaptureCalls::~LibasoundCaptureCalls()
{
    close();
}

int LibasoundCaptureCalls::open(const QByteArray& device)
{
    // Non-blocking, so that interrupt's write does not hold its caller up.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        return -errno;
    silenceAlsaDiagnostics();
    // Reads never wait here; waiting is done in waitForFrames instead.
    return snd_pcm_open(&pcm_, device.constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
}

int LibasoundCaptureCalls::setFormat(CaptureFormat& format)
{
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    auto channels = static_cast<unsigned>(format.channels);
    auto rate = static_cast<unsigned>(format.sampleRate);
    // The period is asked as a time, so that it stays as long at whatever rate the device takes.
    auto periodTime = static_cast<unsigned>(std::int64_t{format.periodFrames} * 1'000'000 / format.sampleRate);
    unsigned bufferTime = BufferMicroseconds;
    int error = snd_pcm_hw_params_any(pcm_, params);
    if (error >= 0)
        error = snd_pcm_hw_params_set_access(pcm_, params, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (error >= 0)
        error = snd_pcm_hw_params_set_format(pcm_, params, SND_PCM_FORMAT_S16);
    if (error >= 0)
        error = snd_pcm_hw_params_set_channels_near(pcm_, params, &channels);
    if (error >= 0)
        error = snd_pcm_hw_params_set_rate_near(pcm_, params, &rate, nullptr);
    if (error >= 0)
        error = snd_pcm_hw_params_set_period_time_near(pcm_, params, &periodTime, nullptr);
    if (error >= 0)
        error = snd_pcm_hw_params_set_buffer_time_near(pcm_, params, &bufferTime, nullptr);
    if (error >= 0)
        error = snd_pcm_hw_params(pcm_, params);
    // What the device settled on is written back even when a later step failed.
    format.channels = static_cast<int>(channels);
    format.sampleRate = static_cast<int>(rate);
    // Any non-negative result becomes 0; a negative error code is passed on.
    return std::min(error, 0);
}

long LibasoundCaptureCalls::readFrames(std::int16_t* interleaved, long frames)
{
    // Gives the frames read, or a negative error code such as -EAGAIN when none are waiting yet.
    return snd_pcm_readi(pcm_, interleaved, static_cast<snd_pcm_uframes_t>(frames));
}

int LibasoundCaptureCalls::framesWaiting(long& frames, std::int64_t& nanoseconds)
{
    snd_pcm_sframes_t delay = 0;
    const int error = snd_pcm_delay(pcm_, &delay);
    // Taken right after the delay, so the count and the time describe the same moment.
    nanoseconds = steadyNanoseconds();
    frames = delay;
    return error;
}

int LibasoundCaptureCalls::waitForFrames()
{
    const int count = snd_pcm_poll_descriptors_count(pcm_);
    if (count < 0)
        return count;
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    // Slot 0 is the wake descriptor; the device's descriptors follow from slot 1.
    fds[0] = {wakeFd_, POLLIN, 0};
    if (const int error = snd_pcm_poll_descriptors(pcm_, &fds[1], static_cast<unsigned>(count)); error < 0)
        return error;
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        // An interrupt wins over frames that are ready at the same time.
        if (fds[0].revents != 0)
            return 0;
        // A plugin's descriptors may wake without frames to read: the device says what they mean.
        unsigned short events = 0;
        if (const int error = snd_pcm_poll_descriptors_revents(pcm_, &fds[1], static_cast<unsigned>(count), &events);
            error < 0)
            return error;
        // Errors and hang-ups also end the wait, leaving the next read to report them.
        if (events & (POLLIN | POLLERR | POLLHUP))
            return 0;
    }
}

void LibasoundCaptureCalls::interrupt()
{
    const std::uint64_t one = 1;
    // The count only grows and is never read, so every later wait wakes at once too.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

int LibasoundCaptureCalls::recover(int error)
{
    // Recovers silently; gives 0 when the stream restarted, otherwise a negative error.
    return snd_pcm_recover(pcm_, error, 1);
}

void LibasoundCaptureCalls::close()
{
    if (pcm_) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

QString LibasoundCaptureCalls::describe(int error) const
{
    return QString::fromLocal8Bit(snd_strerror(error));
}
