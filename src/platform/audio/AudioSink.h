#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Where the sidetone's sound goes: mono signed 16-bit samples, played a period at a time.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    virtual int sampleRate() const = 0;
    virtual int framesPerPeriod() const = 0;
    // Plays one period, waiting while the device is full; false, with the reason, when it cannot.
    virtual bool play(const std::vector<std::int16_t>& period, QString& whyNot) = 0;
};

// Opens a sink; null, with the reason, when there is none to have.
using AudioSinkOpener = std::function<std::unique_ptr<AudioSink>(QString& whyNot)>;
