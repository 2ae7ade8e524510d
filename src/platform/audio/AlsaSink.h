#pragma once

#include "platform/audio/AudioSink.h"

struct _snd_pcm;

// ALSA's default playback device with a buffer of a few milliseconds, so that what is
// played is heard soon and always equally soon.
class AlsaSink : public AudioSink {
public:
    static std::unique_ptr<AudioSink> open(QString& whyNot);
    ~AlsaSink() override;
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    int sampleRate() const override;
    int framesPerPeriod() const override { return framesPerPeriod_; }
    // Recovers from an underrun on its own; any other failure ends the playing.
    bool play(const std::vector<std::int16_t>& period, QString& whyNot) override;

private:
    AlsaSink(_snd_pcm* pcm, int framesPerPeriod);

    _snd_pcm* pcm_;
    int framesPerPeriod_;
};
