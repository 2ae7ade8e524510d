#pragma once

#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

// A sample of -1..1 as 16-bit PCM holds it.
inline std::int16_t pcm16(float sample)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Writes samples of -1..1 as a 16-bit mono PCM WAV file, as the benchmarks hand audio to other
// programs. Throws RunTimeError from errno, naming the file, when it cannot be written.
inline void writeWav(const QString& path, const std::vector<float>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    const auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    const auto little = [&](std::uint32_t value, int count) {
        for (int byte = 0; byte < count; ++byte)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * byte)));
    };
    text("RIFF");
    little(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    little(16, 4);
    little(1, 2); // PCM
    little(1, 2); // mono
    little(static_cast<std::uint32_t>(sampleRate), 4);
    little(static_cast<std::uint32_t>(sampleRate) * 2, 4);
    little(2, 2);
    little(16, 2);
    text("data");
    little(dataBytes, 4);
    for (const float sample : samples)
        little(static_cast<std::uint16_t>(pcm16(sample)), 2);

    const auto failure = [&path](int errnoValue) {
        const RunTimeError error = RunTimeError::fromErrno(errnoValue);
        return RunTimeError(error.number(), path + QStringLiteral(": ") + error.description());
    };
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr)
        throw failure(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written)
        throw failure(written ? errno : writeError);
}
