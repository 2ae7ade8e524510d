/*
 * Synthesises Morse test audio. The mark times come from the virtual player's tones for the text.
 * Each sample is a sine at the pitch, scaled by the amplitude, a raised-cosine keying envelope
 * and, when asked, a Rayleigh fading gain; optional Gaussian noise is added and the result is
 * clipped to -1..1. One seeded Draws feeds the fading first and then the noise, sample by sample,
 * so a seed always yields the same audio.
 */
#include "KeyedTone.h"

#include "platform/port/virtual/MorsePlayer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double NoiseBandwidthHz = 2500;

// Draws built from the generator's raw output, so a seed gives the same audio on every library.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : random_(seed) {}

    // Maps a 32-bit draw into (0, 1) without reaching 0, so the log in normal() stays finite; a
    // draw of 0 gives about 1.16e-10.
    double even() { return (static_cast<double>(random_()) + 0.5) / 4294967296.0; }
    // A standard normal draw by the Box-Muller transform.
    double normal()
    {
        const double radius = std::sqrt(-2 * std::log(even()));
        return radius * std::cos(2 * Pi * even());
    }

private:
    std::mt19937 random_;
};

// How loud the tone is at each sample: 0 or 1, with raised-cosine edges centred on each change.
std::vector<double> envelope(const std::vector<KeyedMark>& marks, std::size_t length, const KeyedToneOptions& options)
{
    std::vector<double> level(length, 0.0);
    const double rate = options.sampleRate;
    // Measured in samples: 0.005 s at 8000 Hz is 40 samples of edge, 20 on each side of the keying
    // instant.
    const double halfEdge = options.edgeSeconds * rate / 2;
    for (const KeyedMark& mark : marks) {
        const auto first = static_cast<std::int64_t>(std::floor(static_cast<double>(mark.begin) - halfEdge));
        const auto last = static_cast<std::int64_t>(std::ceil(static_cast<double>(mark.end) + halfEdge));
        for (std::int64_t at = std::max<std::int64_t>(first, 0); at < std::min<std::int64_t>(last, static_cast<std::int64_t>(length)); ++at) {
            const auto position = static_cast<double>(at);
            // Rise climbs from 0 to 1 across the opening edge and is 0.5 at mark.begin, where the
            // cosine curve gives half level; fall mirrors it at mark.end.
            const double rise = std::clamp((position - static_cast<double>(mark.begin) + halfEdge) / (2 * halfEdge), 0.0, 1.0);
            const double fall = std::clamp((static_cast<double>(mark.end) + halfEdge - position) / (2 * halfEdge), 0.0, 1.0);
            const double edge = std::min(rise, fall);
            // Taking the max keeps the edges of two close marks from cutting into each other's
            // level.
            level[static_cast<std::size_t>(at)] = std::max(level[static_cast<std::size_t>(at)], 0.5 - 0.5 * std::cos(Pi * edge));
        }
    }
    return level;
}

// A complex Gaussian process through two one-pole low-passes at the fading rate, started from
// well past its settling time, scaled to unit mean power over the audio; the tone's gain is its
// magnitude.
std::vector<double> rayleighGains(std::size_t length, double fadingHz, int sampleRate, Draws& draws)
{
    // For 1 Hz fading at 8000 Hz the pole is about 0.9992, so each filter takes about 0.079 % of
    // its input per sample.
    const double pole = std::exp(-2 * Pi * fadingHz / sampleRate);
    std::complex<double> first;
    std::complex<double> second;
    const auto step = [&] {
        const std::complex<double> input(draws.normal(), draws.normal());
        first = pole * first + (1 - pole) * input;
        second = pole * second + (1 - pole) * first;
    };
    // For 1 Hz at 8000 Hz this runs 80000 steps before the first kept gain, so the zero starting
    // state no longer shows.
    const auto settling = static_cast<std::size_t>(10 * sampleRate / fadingHz);
    for (std::size_t at = 0; at < settling; ++at)
        step();
    std::vector<double> gains(length);
    double power = 0;
    for (double& gain : gains) {
        step();
        gain = std::abs(second);
        power += gain * gain;
    }
    // Makes the mean of gain squared exactly 1 over the audio; with no power, as for no audio, the
    // scale is 0 rather than a division by zero.
    const double scale = power > 0 ? std::sqrt(static_cast<double>(length) / power) : 0;
    for (double& gain : gains)
        gain *= scale;
    return gains;
}

} // namespace

double keyedNoiseDeviation(const KeyedToneOptions& options)
{
    if (!options.snrDecibels)
        return 0;
    const double tonePower = options.amplitude * options.amplitude / 2;
    const double noiseInBand = tonePower / std::pow(10.0, *options.snrDecibels / 10);
    // Example: amplitude 0.5 gives a tone power of 0.125. At 10 dB the in-band noise is 0.0125.
    // Spread over 4000 Hz rather than 2500 Hz it becomes 0.02, a deviation of about 0.141.
    return std::sqrt(noiseInBand * (options.sampleRate / 2.0) / NoiseBandwidthHz);
}

KeyedTone keyedTone(const QString& text, const KeyedToneOptions& options)
{
    MorsePlayback playback;
    playback.text = text;
    playback.wordsPerMinute = options.wordsPerMinute;
    const double rate = options.sampleRate;

    KeyedTone tone;
    // Times are summed in seconds and rounded once each, so no drift accumulates.
    double seconds = options.leadingSilenceSeconds;
    for (const MorseTone& keyed : morseTones(playback)) {
        // Only marks become KeyedMarks; gaps just move the time on.
        if (keyed.mark)
            tone.marks.push_back({std::llround(seconds * rate), std::llround((seconds + keyed.seconds) * rate)});
        seconds += keyed.seconds;
    }
    const auto length = static_cast<std::size_t>(std::llround((seconds + options.trailingSilenceSeconds) * rate));

    Draws draws(options.seed);
    const std::vector<double> level = envelope(tone.marks, length, options);
    const std::vector<double> gains =
        options.fadingHz ? rayleighGains(length, *options.fadingHz, options.sampleRate, draws) : std::vector<double>(length, 1.0);
    const double noise = keyedNoiseDeviation(options);
    const double phaseStep = 2 * Pi * options.pitchHz / rate;
    tone.samples.resize(length);
    for (std::size_t at = 0; at < length; ++at) {
        // The phase comes from the sample index rather than a running sum, so it does not drift
        // over long audio.
        double sample = options.amplitude * gains[at] * level[at] * std::sin(phaseStep * static_cast<double>(at));
        if (noise > 0)
            sample += noise * draws.normal();
        tone.samples[at] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
    }
    return tone;
}
