#pragma once

#include <QByteArray>
#include <vector>

// The sound of a WAV file, mixed to mono.
struct WavAudio {
    int sampleRate = 0;
    std::vector<float> samples; // -1..1
};

// The sound in the bytes of a RIFF/WAVE file of 16-bit PCM, mono or stereo (mixed by the mean),
// at LowestSampleRate to HighestSampleRate. Raises RunTimeError: 321 for what Velkor does not
// read (saying what it is and what Velkor reads instead), 62 for a header whose sizes run past
// the end of the bytes.
WavAudio parseWav(const QByteArray& bytes);

// Every byte of the file at the path (the bytes of its name, unchanged). Raises RunTimeError from
// errno, naming the file.
QByteArray readWholeFile(const QByteArray& nativePath);

// The sound of the WAV file at the path; each error names the file.
WavAudio loadWav(const QByteArray& nativePath);
