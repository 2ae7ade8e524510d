#pragma once

#include "tone/ToneFrame.h"

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

// Soft evidence for the keying, frame by frame (ToneFrame): the audio mixed down at the pitch and
// summed over each short frame, on the scale of the noise, with the tone's amplitude. Both levels
// follow the frames by how likely each is keyed, judged over the last few frames together: the
// signal's from the frames likely keyed, so that a fade is a slowly moving level, never a space;
// the noise's from those likely not, from a first estimate handed in from the spectrum beside the
// tone.
class ToneEvidence {
public:
    explicit ToneEvidence(int sampleRate);

    // The samples in a frame at the sample rate (a few milliseconds' worth).
    static std::size_t frameLengthAt(int sampleRate);
    // The noise's power per sample near the pitch, as the spectrum shows it.
    void setNoise(double variance);
    // Takes the next sample, heard at pitchHz, with its index; appends a frame at each frame's end.
    void add(float sample, std::int64_t index, double pitchHz, std::vector<ToneFrame>& frames);
    // The tracked signal's power over the noise's, per frame.
    double signalToNoise() const;

private:
    void follow(std::complex<double> sum);
    double noisePower() const;

    static constexpr std::size_t FramesJudged = 5;

    double sampleRate_;
    std::size_t frameLength_;
    double pitchHz_ = 0;
    std::complex<double> oscillator_ = 1;
    std::complex<double> turn_ = 1;
    std::complex<double> sum_ = 0;
    std::size_t filled_ = 0;
    std::int64_t frameStart_ = 0;
    // The mean power of the frames keyed (signal and noise together) and of those not keyed.
    double markPower_ = 0;
    double noisePower_ = 0;
    // The last frames' sums, newest at newest_, judged together.
    std::array<std::complex<double>, FramesJudged> recent_{};
    std::size_t newest_ = 0;
};
