#pragma once

#include "DecodedAudio.h"
#include "Measures.h"
#include "codes/DecodeTable.h"
#include "core/RecordParts.h"
#include "platform/audio/WavFile.h"
#include "reader/SequenceCodes.h"
#include "sequence/SequenceDecoder.h"
#include "tone/ToneDetector.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

// The sequence decoder's reading of audio: the tone detector (searching for the pitch, or at the
// one given) handing its frames of evidence over 20 ms of audio at a time, the characters spelled
// through the decode table, the signal ended after the samples.
inline QString sequenceText(const std::vector<float>& samples, int sampleRate, std::optional<double> pitchHz = std::nullopt)
{
    CodesPart codes;
    FillDecodeLevels(codes);
    BuildDecodeTable(codes);
    const std::vector<DecodedCharacter> decoded = decodedAudio(decodeTableTree(codes), samples, sampleRate, pitchHz);
    QString text;
    for (const DecodedCharacter& character : decoded)
        text += decodedText(codes, character) + (character.wordSpaceAfter ? QStringLiteral(" ") : QString());
    return text;
}

// The sequence decoder's reading of a WAV file, as its WAV reader gives the samples; at the pitch
// given, or searched for.
inline QString sequenceText(const QString& wavPath, std::optional<double> pitchHz = std::nullopt)
{
    const WavAudio audio = loadWav(QFile::encodeName(wavPath));
    return sequenceText(audio.samples, audio.sampleRate, pitchHz);
}

// The CPU time of reading audio through the detector alone and through the detector with the
// sequence decoder, over the audio's duration, at its sample rate.
inline void printSequenceCpu(const std::vector<float>& samples, int sampleRate)
{
    const double audioSeconds = static_cast<double>(samples.size()) / sampleRate;
    double before = cpuSeconds();
    {
        ToneDetector detector({sampleRate, std::nullopt});
        std::vector<ToneEdge> edges;
        const auto block = static_cast<std::size_t>(sampleRate / 50);
        for (std::size_t at = 0; at < samples.size(); at += block) {
            detector.analyse(samples.data() + at, std::min(block, samples.size() - at), edges);
            edges.clear();
        }
    }
    const double detectorAlone = cpuSeconds() - before;
    before = cpuSeconds();
    const QString read = sequenceText(samples, sampleRate);
    const double withSequence = cpuSeconds() - before;
    std::printf("Sequence decoder at %d Hz: the detector alone %.2f %% of a core, with its evidence and the decoder %.2f %% "
                "(%lld characters read)\n",
                sampleRate, 100 * detectorAlone / audioSeconds, 100 * withSequence / audioSeconds, static_cast<long long>(read.size()));
}
