// The WAV parser on arbitrary bytes. Either it refuses them with a RunTimeError, or it gives a
// rate Velkor hears at and samples that 16-bit PCM, mixed to mono by the mean, can give: within
// -1..1, on the grid of 1/65536, and no more of them than the bytes after the smallest header hold.

#include "FuzzCheck.h"
#include "platform/audio/SampleTiming.h"
#include "platform/audio/WavFile.h"
#include "platform/runtime/RunTimeError.h"

#include <cmath>
#include <cstdint>

namespace {

// RIFF header, an fmt chunk of 16 bytes and the data chunk's header.
constexpr std::size_t SmallestHeader = 12 + 8 + 16 + 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    WavAudio audio;
    try {
        audio = parseWav(bytes);
    } catch (const RunTimeError& error) {
        require(error.number() == ErrorNumber::InvalidFileFormat || error.number() == ErrorNumber::InputPastEnd,
                "refused with an unexpected error number", error.description());
        require(!error.description().isEmpty(), "refused without saying why");
        return 0;
    }
    require(audio.sampleRate >= LowestSampleRate && audio.sampleRate <= HighestSampleRate, "a rate out of range",
            QString::number(audio.sampleRate));
    require(size >= SmallestHeader && audio.samples.size() <= (size - SmallestHeader) / 2,
            "more samples than the bytes hold", QString::number(audio.samples.size()));
    for (const float sample : audio.samples) {
        require(sample >= -1.0f && sample <= 1.0f, "a sample out of -1..1", QString::number(sample));
        const float steps = sample * 65536.0f;
        require(steps == std::floor(steps), "a sample 16-bit PCM cannot give", QString::number(sample));
    }
    return 0;
}
