/*
 * Opens ALSA's default playback device for mono signed 16-bit samples at 48000 Hz with about 10 ms
 * of latency, and wraps it as an AudioSink. open keeps the period length the device settled on, so
 * callers fill periods of that many frames. play hands a period over in as many pieces as the
 * device accepts. The destructor drops whatever is still queued before closing.
 */
#include "platform/audio/AlsaSink.h"

#include "platform/audio/AlsaDiagnostics.h"

#include <alsa/asoundlib.h>

namespace {

constexpr const char* DeviceName = "default";
constexpr unsigned SampleRate = 48000;
constexpr unsigned BufferMicroseconds = 10000;

QString alsaReason(const char* what, int alsaError)
{
    return QStringLiteral("%1 the audio device %2: %3")
        .arg(QLatin1String(what), QLatin1String(DeviceName), QString::fromLocal8Bit(snd_strerror(alsaError)));
}

} // namespace

std::unique_ptr<AudioSink> AlsaSink::open(QString& whyNot)
{
    snd_pcm_t* pcm = nullptr;
    silenceAlsaDiagnostics();
    if (const int error = snd_pcm_open(&pcm, DeviceName, SND_PCM_STREAM_PLAYBACK, 0); error < 0) {
        whyNot = alsaReason("cannot open", error);
        return nullptr;
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    // The first 1 is the channel count; the second allows software resampling. get_params then
    // reads back the period the device chose.
    int error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate,
                                   1, BufferMicroseconds);
    if (error == 0)
        error = snd_pcm_get_params(pcm, &bufferFrames, &periodFrames);
    if (error < 0) {
        whyNot = alsaReason("cannot set up", error);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AudioSink>(new AlsaSink(pcm, static_cast<int>(periodFrames)));
}

AlsaSink::AlsaSink(_snd_pcm* pcm, int framesPerPeriod) : pcm_(pcm), framesPerPeriod_(framesPerPeriod) {}

AlsaSink::~AlsaSink()
{
    // Drop discards queued frames at once rather than letting them play out.
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
}

int AlsaSink::sampleRate() const
{
    return SampleRate;
}

bool AlsaSink::play(const std::vector<std::int16_t>& period, QString& whyNot)
{
    const std::int16_t* next = period.data();
    snd_pcm_uframes_t left = period.size();
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm_, next, left);
        if (written < 0)
            written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        if (written < 0) {
            whyNot = alsaReason("cannot play on", static_cast<int>(written));
            return false;
        }
        // With one channel a frame is one sample, so frames written equal samples to skip.
        next += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    return true;
}
