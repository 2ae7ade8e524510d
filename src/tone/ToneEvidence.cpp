#include "tone/ToneEvidence.h"

#include "tone/KeyedLikelihood.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FrameSeconds = 0.004;
// The signal is never taken as weaker than this against the noise (per frame, in power), nor the
// noise as quieter than this part of the signal (10 dB a frame, 0 dB in 2500 Hz): clean audio is
// heard as a signal at that ratio, so that a run of marks and gaps never weighs as a mark.
constexpr double WeakestSignal = 0.5;
constexpr double QuietestNoise = 0.1;
// How fast the keyed frames' power follows, in keyed frames, the same up and down so that the
// noise in each frame's power leaves the mean where it is: over more frames the weaker the
// signal, as many as make a steady estimate, and over few when it is strong, so that it follows a
// fast fade. Through frames unlikely keyed it sinks, much more slowly, so a signal that faded is
// found again.
constexpr double KeyedFramesAtEvenPower = 24;
constexpr double FewestKeyedFrames = 6;
constexpr double MostKeyedFrames = 32;
constexpr double SinkFrames = 500;
// How fast the noise's power follows the frames unlikely keyed.
constexpr double NoiseFrames = 100;
// Keyed frames are about two in five of Morse, pauses included.
constexpr double KeyedPriorLog = -0.4;

} // namespace

std::size_t ToneEvidence::frameLengthAt(int sampleRate)
{
    return static_cast<std::size_t>(std::max(1L, std::lround(FrameSeconds * sampleRate)));
}

ToneEvidence::ToneEvidence(int sampleRate)
    : sampleRate_(sampleRate)
    , frameLength_(frameLengthAt(sampleRate))
{
}

void ToneEvidence::setNoise(double variance)
{
    if (noisePower_ == 0)
        noisePower_ = static_cast<double>(frameLength_) * variance;
}

double ToneEvidence::noisePower() const
{
    return std::max({noisePower_, QuietestNoise * markPower_, 1e-12});
}

double ToneEvidence::signalToNoise() const
{
    const double noise = noisePower();
    return std::max(markPower_ - noise, WeakestSignal * noise) / noise;
}

// The levels follow the frame in the middle of the last few by how likely those were keyed
// together: as many frames on each side, so that the frames just after a mark count as keyed no
// more than those just before it, nor pull the signal's level down.
void ToneEvidence::follow(std::complex<double> sum)
{
    newest_ = (newest_ + 1) % FramesJudged;
    recent_[newest_] = sum;
    std::complex<double> together = 0;
    for (const std::complex<double>& frame : recent_)
        together += frame;
    const double scale = std::sqrt(noisePower());
    const double ratio = keyedLikelihood(std::sqrt(signalToNoise()) * FramesJudged, together / scale, FramesJudged);
    const double keyed = 1 / (1 + std::exp(-std::clamp(ratio + KeyedPriorLog, -50.0, 50.0)));
    const double power = std::norm(recent_[(newest_ + FramesJudged / 2 + 1) % FramesJudged]);
    const double keyedFrames = std::clamp(KeyedFramesAtEvenPower / signalToNoise(), FewestKeyedFrames, MostKeyedFrames);
    markPower_ += keyed / keyedFrames * (power - markPower_);
    markPower_ += (1 - keyed) / SinkFrames * (noisePower() * (1 + WeakestSignal) - markPower_);
    noisePower_ += (1 - keyed) / NoiseFrames * (power - noisePower_);
}

void ToneEvidence::add(float sample, std::int64_t index, double pitchHz, std::vector<ToneFrame>& frames)
{
    if (pitchHz != pitchHz_) {
        pitchHz_ = pitchHz;
        turn_ = std::polar(1.0, -2 * M_PI * pitchHz / sampleRate_);
    }
    if (filled_ == 0)
        frameStart_ = index;
    oscillator_ *= turn_;
    sum_ += oscillator_ * static_cast<double>(sample);
    if (++filled_ < frameLength_)
        return;
    const double scale = std::sqrt(noisePower());
    frames.push_back({frameStart_, sum_ / scale, std::sqrt(signalToNoise())});
    follow(sum_);
    // Back on the unit circle once a frame, before rounding lets it drift.
    oscillator_ /= std::abs(oscillator_);
    sum_ = 0;
    filled_ = 0;
}
