#pragma once

#include "tone/ToneEdge.h"
#include "tone/ToneFrame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One line of the waterfall: the spectrum of the latest stretch of audio, in dB relative to a
// full-scale tone, at even steps from lowHz to highHz.
struct ToneSpectrum {
    double lowHz;
    double highHz;
    std::vector<float> decibels;
    // The tone followed, once one has been found.
    std::optional<double> pitchHz;
    // The tone's level during marks and the noise's level in the filter, in dB as above.
    float signalDecibels;
    float noiseDecibels;
};

// Finds Morse in audio: the tone in 300-1200 Hz (or at a pitch given), followed as it drifts
// slowly; a filter matched to the element, its length following the keying speed; signal and
// noise levels tracked; a decision with hysteresis; each change put at the sample where the
// keying changed. Works on blocks of samples in order, on any one thread; no time but sample
// indices.
class ToneDetector {
public:
    struct Settings {
        int sampleRate;
        // A pitch to listen at from the start; when none, the tone is searched for.
        std::optional<double> pitchHz;
    };

    explicit ToneDetector(const Settings& settings);
    ~ToneDetector();
    ToneDetector(const ToneDetector&) = delete;
    ToneDetector& operator=(const ToneDetector&) = delete;

    // Analyses the next samples (scaled to -1..1) and appends the changes found, in order, each
    // at the index of the sample where the keying changed, counted from the first sample analysed.
    // With frames, also appends each frame's evidence for the keying once a tone is followed.
    void analyse(const float* samples, std::size_t count, std::vector<ToneEdge>& edges,
                 std::vector<ToneFrame>* frames = nullptr);
    // Every change before this sample index has been given: none found later lies before it.
    std::int64_t decidedUntil() const;
    // Listens at this pitch from now on, following its drift (a click on the waterfall).
    void setPitch(double hz);
    // The spectra made since the last call, oldest first (a few tens a second).
    std::vector<ToneSpectrum> takeSpectra();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
