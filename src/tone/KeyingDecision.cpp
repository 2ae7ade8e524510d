#include "tone/KeyingDecision.h"

#include "tone/LevelTracker.h"

#include <algorithm>
#include <cmath>

namespace {

// The fractions of the tone's amplitude at which a mark begins and ends.
constexpr double OnFraction = 0.45;
constexpr double OffFraction = 0.3;
// A mark never begins below this many times the noise's amplitude, where noise alone would
// reach too often, and ends below this many times, where noise alone would hold it.
constexpr double LowestOnAboveNoise = 2.5;
constexpr double LowestOffAboveNoise = 1.8;

// The amplitude of fraction f of the tone heard with the noise: their powers add.
double amplitudeAt(double fraction, double signal, double noise)
{
    return std::sqrt(noise * noise + fraction * fraction * std::max(0.0, signal * signal - noise * noise));
}

// The fraction of the tone at which noise and tone reach the amplitude.
double fractionAt(double amplitude, double signal, double noise)
{
    return std::sqrt(std::max(0.0, amplitude * amplitude - noise * noise) / std::max(1e-30, signal * signal - noise * noise));
}

std::int64_t samplesOf(double fraction, std::size_t filterLength)
{
    return std::llround(std::min(1.0, fraction) * static_cast<double>(filterLength));
}

} // namespace

std::optional<ToneEdge> KeyingDecision::decide(std::int64_t index, double amplitude, const LevelTracker& levels,
                                               std::size_t filterLength)
{
    const double signal = levels.signal();
    const double noise = levels.noise();
    std::optional<ToneEdge> change;
    if (!mark_) {
        const double on = std::max(amplitudeAt(OnFraction, signal, noise), LowestOnAboveNoise * noise);
        if (levels.signalFound() && amplitude > on)
            change = ToneEdge{index + 1 - samplesOf(fractionAt(on, signal, noise), filterLength), true};
    } else {
        const double off = std::max(amplitudeAt(OffFraction, signal, noise), LowestOffAboveNoise * noise);
        if (amplitude < off)
            change = ToneEdge{index + 1 - samplesOf(1 - fractionAt(off, signal, noise), filterLength), false};
    }
    if (change) {
        // A change is never put before what was promised, nor before the one it follows.
        change->sample = std::max({change->sample, decidedUntil_, lastChange_});
        mark_ = change->mark;
        lastChange_ = change->sample;
    }
    // No correction is longer than the filter.
    decidedUntil_ = std::max(decidedUntil_, index + 1 - static_cast<std::int64_t>(filterLength));
    return change;
}
