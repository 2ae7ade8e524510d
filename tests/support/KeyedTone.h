#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// How a text is keyed as a tone: PARIS timing, raised-cosine edges, and what the air adds.
struct KeyedToneOptions {
    int sampleRate = 8000;
    double pitchHz = 650;
    double wordsPerMinute = 20;
    // Each edge rises or falls over this long, centred on the keying instant, so the tone is at
    // half its amplitude where the mark begins and ends.
    double edgeSeconds = 0.005;
    // The tone's peak during marks, before fading.
    double amplitude = 0.5;
    // White Gaussian noise with this ratio of the tone's power during marks to the noise's power
    // in a 2500 Hz bandwidth; none for clean audio.
    std::optional<double> snrDecibels;
    // Rayleigh fading at about this rate: the tone multiplied by a complex Gaussian process
    // low-passed to it, of unit mean power over the audio; none for a steady tone.
    std::optional<double> fadingHz;
    // The noise and the fading come from a std::mt19937 with this seed, the same on every library.
    std::uint32_t seed = 1;
    double leadingSilenceSeconds = 0.5;
    double trailingSilenceSeconds = 0.5;
};

// Where a mark was keyed: sample indices of its first sample and of the first after it.
struct KeyedMark {
    std::int64_t begin;
    std::int64_t end;
};

struct KeyedTone {
    // Mono, clipped to -1..1 (the options choose whether anything is clipped).
    std::vector<float> samples;
    std::vector<KeyedMark> marks;
};

// The text keyed as the virtual unit's player keys it (its table and timing, no jitter), ending
// in a word gap, between the silences asked for.
KeyedTone keyedTone(const QString& text, const KeyedToneOptions& options);

// The standard deviation of the noise the options ask for over the whole band (0 when clean):
// its variance is the tone's power / SNR × (rate / 2) / 2500 Hz.
double keyedNoiseDeviation(const KeyedToneOptions& options);
