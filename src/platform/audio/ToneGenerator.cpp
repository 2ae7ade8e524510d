/*
 * Each sample moves the envelope linearly toward 1 or 0, scales a sine by Loudness, then advances
 * the phase.
 */
#include "platform/audio/ToneGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;

} // namespace

ToneGenerator::ToneGenerator(double hz, int sampleRate)
    : sampleRate_(sampleRate), phaseStep_(TwoPi * hz / sampleRate), envelopeStep_(1.0 / (RampSeconds * sampleRate))
{
}

void ToneGenerator::setFrequency(double hz)
{
    phaseStep_ = TwoPi * hz / sampleRate_;
}

void ToneGenerator::fill(std::vector<std::int16_t>& samples, bool keyDown)
{
    for (std::int16_t& sample : samples) {
        envelope_ = keyDown ? std::min(1.0, envelope_ + envelopeStep_) : std::max(0.0, envelope_ - envelopeStep_);
        sample = static_cast<std::int16_t>(std::lround(Loudness * 32767.0 * envelope_ * std::sin(phase_)));
        // Wrapping keeps the phase small, so sin stays precise over long tones.
        phase_ = std::fmod(phase_ + phaseStep_, TwoPi);
    }
}
