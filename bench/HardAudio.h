#pragma once

#include "KeyedTone.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

// Audio beyond one steady signal in white noise, keyed by the tests' tone generator with fixed
// seeds, the same on every run: a change of speed mid-text, a second station beside the wanted
// one, static crashes.

struct HardAudio {
    std::vector<float> samples;
    // The text the wanted station sent.
    QString sent;
    // The second figure scores the sent text from this word on, counted from 0.
    int scoredFromWord = 1;
    // The pitch the detector is told to listen at, when the case gives one.
    std::optional<double> pitchHz;
};

struct HardCase {
    // As --hard= names it.
    const char* name;
    const char* label;
    // The audio of the text keyed with the options given (rate, pitch, amplitude).
    std::function<HardAudio(const QString& text, const KeyedToneOptions& options)> make;
};

namespace hard_detail {

// Static crashes: bursts at random times, about one a second, each white noise under an envelope
// that jumps to its peak and decays over a few to twenty ms, the peak one to four times the
// tone's amplitude.
constexpr double CrashesPerSecond = 1;
constexpr double ShortestDecaySeconds = 0.003;
constexpr double LongestDecaySeconds = 0.02;
constexpr double LowestPeakOfTone = 1;
constexpr double HighestPeakOfTone = 4;
constexpr double DecaysKept = 6;

inline void addStaticCrashes(std::vector<float>& samples, double toneAmplitude, int sampleRate, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::exponential_distribution<double> wait(CrashesPerSecond);
    std::uniform_real_distribution<double> decay(ShortestDecaySeconds, LongestDecaySeconds);
    std::uniform_real_distribution<double> peak(LowestPeakOfTone * toneAmplitude, HighestPeakOfTone * toneAmplitude);
    std::normal_distribution<double> normal;
    const double seconds = static_cast<double>(samples.size()) / sampleRate;
    for (double at = wait(random); at < seconds; at += wait(random)) {
        const double decaySamples = decay(random) * sampleRate;
        const double height = peak(random);
        const auto first = static_cast<std::size_t>(at * sampleRate);
        const auto last = std::min(samples.size(), first + static_cast<std::size_t>(DecaysKept * decaySamples));
        for (std::size_t sample = first; sample < last; ++sample) {
            const double envelope = height * std::exp(-static_cast<double>(sample - first) / decaySamples);
            samples[sample] = static_cast<float>(std::clamp(samples[sample] + envelope * normal(random), -1.0, 1.0));
        }
    }
}

// The words of the text from the first given up to the one before the last, with a blank after each.
inline QString words(const QString& text, int first, int last)
{
    return text.section(QLatin1Char(' '), first, last - 1, QString::SectionSkipEmpty) + QLatin1Char(' ');
}

inline int wordCount(const QString& text)
{
    return static_cast<int>(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

} // namespace hard_detail

// The first half of the text's words keyed at one speed and the rest straight after at the
// other, both at the SNR given; scored from the third word of the new speed on, after two
// words of it.
inline HardCase speedChange(const char* name, const char* label, double fromWpm, double toWpm, double snrDecibels)
{
    return {name, label, [=](const QString& text, const KeyedToneOptions& options) {
                const int total = hard_detail::wordCount(text);
                const int before = total / 2;
                KeyedToneOptions first = options;
                first.wordsPerMinute = fromWpm;
                first.snrDecibels = snrDecibels;
                first.trailingSilenceSeconds = 0;
                KeyedToneOptions second = options;
                second.wordsPerMinute = toWpm;
                second.snrDecibels = snrDecibels;
                second.leadingSilenceSeconds = 0;
                second.seed = options.seed + 1;
                HardAudio audio;
                audio.samples = keyedTone(hard_detail::words(text, 0, before), first).samples;
                const std::vector<float> after = keyedTone(hard_detail::words(text, before, total), second).samples;
                audio.samples.insert(audio.samples.end(), after.begin(), after.end());
                audio.sent = text;
                audio.scoredFromWord = before + 2;
                return audio;
            }};
}

// The wanted text at the options' pitch and speed with noise at the SNR given; 150 Hz above it
// a station as strong keying the same words in another order at 23 WPM. The detector is told
// the wanted pitch.
inline HardCase neighbour(const char* name, const char* label, double snrDecibels)
{
    constexpr double ApartHz = 150;
    constexpr double NeighbourWpm = 23;
    return {name, label, [=](const QString& text, const KeyedToneOptions& options) {
                KeyedToneOptions wanted = options;
                wanted.amplitude = options.amplitude / 2;
                wanted.snrDecibels = snrDecibels;
                KeyedToneOptions other = wanted;
                other.snrDecibels.reset();
                other.pitchHz = options.pitchHz + ApartHz;
                other.wordsPerMinute = NeighbourWpm;
                const int total = hard_detail::wordCount(text);
                const QString otherText = hard_detail::words(text, total / 2, total) + hard_detail::words(text, 0, total / 2);
                HardAudio audio;
                audio.samples = keyedTone(text, wanted).samples;
                const std::vector<float> beside = keyedTone(otherText, other).samples;
                audio.samples.resize(std::max(audio.samples.size(), beside.size()), 0.0f);
                for (std::size_t at = 0; at < beside.size(); ++at)
                    audio.samples[at] = std::clamp(audio.samples[at] + beside[at], -1.0f, 1.0f);
                audio.sent = text;
                audio.pitchHz = options.pitchHz;
                return audio;
            }};
}

// The text at the options' speed, clean or with noise at the SNR given, and static crashes.
inline HardCase staticCrashes(const char* name, const char* label, std::optional<double> snrDecibels)
{
    return {name, label, [=](const QString& text, const KeyedToneOptions& options) {
                KeyedToneOptions keyed = options;
                keyed.snrDecibels = snrDecibels;
                HardAudio audio;
                audio.samples = keyedTone(text, keyed).samples;
                hard_detail::addStaticCrashes(audio.samples, keyed.amplitude, keyed.sampleRate, keyed.seed + 7);
                audio.sent = text;
                return audio;
            }};
}

inline std::vector<HardCase> hardCases()
{
    return {speedChange("18to32", "18->32 +10", 18, 32, 10), speedChange("32to18", "32->18 +10", 32, 18, 10),
            speedChange("12to40", "12->40 +10", 12, 40, 10), speedChange("40to12", "40->12 +10", 40, 12, 10),
            neighbour("neighbour", "150Hz +10", 10),     staticCrashes("crashes", "crashes", std::nullopt),
            staticCrashes("crashes10", "crashes +10", 10)};
}
