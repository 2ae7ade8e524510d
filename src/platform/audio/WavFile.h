#pragma once

#include "platform/audio/ByteStream.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A RIFF/WAVE file of 16-bit PCM, mono or stereo (mixed by the mean), at LowestSampleRate to
// HighestSampleRate, read as a stream: the header as it is opened, then the sound as it is asked
// for, so that only the frames of one read are held whatever the file's length. Reads happen on
// one thread.
class WavStream {
public:
    // Reads the header. Raises RunTimeError: 321 for what Velkor does not read (saying what it is
    // and what Velkor reads instead), 62 for a chunk before the sound whose size runs past the
    // end, or the bytes' own failure. With a name, each error names the file.
    explicit WavStream(std::unique_ptr<ByteStream> bytes, const QString& name = {});

    int sampleRate() const { return sampleRate_; }
    // Puts up to count of the next samples (-1..1) in into; gives how many, fewer only where the
    // sound ends: at the data chunk's end, or where a file cut short ends, its last part-frame
    // dropped. Raises the bytes' RunTimeError, naming the file when it has a name.
    std::size_t read(float* into, std::size_t count);

private:
    std::unique_ptr<ByteStream> bytes_;
    QString name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    // Bytes of the data chunk still to come; none when its size was left unset (streamed).
    std::optional<std::uint64_t> dataLeft_;
    bool ended_ = false;
    std::vector<char> frames_;
};

// The WAV file at the path (the bytes of its name, unchanged), a regular file; each error names it.
WavStream openWavFile(const QByteArray& nativePath);

// The whole sound of a WAV file, mixed to mono.
struct WavAudio {
    int sampleRate = 0;
    std::vector<float> samples; // -1..1
};

// The sound in the bytes of a WAV file, as WavStream reads it.
WavAudio parseWav(const QByteArray& bytes);
// The sound of the WAV file at the path, as openWavFile reads it.
WavAudio loadWav(const QByteArray& nativePath);
