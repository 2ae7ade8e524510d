#include "tone/ToneDetector.h"

#include "tone/ElementFilter.h"
#include "tone/KeyingDecision.h"
#include "tone/LevelTracker.h"
#include "tone/PitchTracker.h"
#include "tone/RunTogetherWatch.h"
#include "tone/SettledAmplitudes.h"
#include "tone/ShortRunFilter.h"
#include "tone/TimingEstimate.h"
#include "tone/ToneEvidence.h"
#include "tone/ToneSpectra.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// The filter's length against the dit heard, within bounds, and before any dit is heard: short
// enough for the gaps of 40 WPM, or fast marks would run together from the start.
constexpr double LengthOfDit = 0.8;
constexpr double ShortestLengthSeconds = 0.008;
constexpr double LongestLengthSeconds = 0.1;
constexpr double FirstLengthSeconds = 0.03;
// A filter too long for the keying falls back at once to this, short enough for the gaps of
// 60 WPM, or to half its length when that is shorter.
constexpr double FallbackLengthSeconds = 0.015;
// The filter's length moves at most this far at a time, once a mark.
constexpr double LengthStep = 1.25;
// The first marks, heard while the levels are learnt, may run together: they do not teach the timing.
constexpr int MarksBeforeLearning = 4;
// The timing must have heard dits and dahs before the filter's length follows it.
constexpr int MarksBeforeLengthSteps = 8;
// No keying holds a mark this many dahs long: marks run together through a filter too long
// for a faster sender (or a key held down, after which relearning costs little).
constexpr double LongestMarkOfDahs = 2;
// The filter falls back only while the signal stands this far above the noise (in amplitude,
// 20 dB): below it noise bridges gaps and ripples marks, and a short filter would lose the signal.
constexpr double ClearAboveNoise = 10;
// Marks and spaces shorter than this part of the filter's length are not keying.
constexpr double ShortestRunOfLength = 0.4;
constexpr double WaterfallLowHz = 200;
constexpr double WaterfallHighHz = 1500;
// Spectra nobody takes are dropped beyond this many, oldest first.
constexpr std::size_t SpectraKept = 512;

std::size_t samplesOf(double seconds, int sampleRate)
{
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

float decibels(double amplitudeSquared)
{
    return static_cast<float>(10 * std::log10(std::max(amplitudeSquared, 1e-15)));
}

} // namespace

struct ToneDetector::Parts {
    explicit Parts(const Settings& settings)
        : sampleRate(settings.sampleRate)
        , shortestLength(samplesOf(ShortestLengthSeconds, settings.sampleRate))
        , longestLength(samplesOf(LongestLengthSeconds, settings.sampleRate))
        , wantedLength(samplesOf(FirstLengthSeconds, settings.sampleRate))
        , spectra(settings.sampleRate)
        , pitch(spectra.binHz(), spectra.perSecond())
        , filter(settings.sampleRate, longestLength)
        , settledAmplitudes(longestLength)
        , levels(settings.sampleRate)
        , evidence(settings.sampleRate)
    {
        filter.setLength(wantedLength);
        if (settings.pitchHz)
            listenAt(*settings.pitchHz);
    }

    void listenAt(double hz)
    {
        pitch.setPitch(hz);
        filter.setPitch(hz);
    }

    void analyse(float sample, std::vector<ToneEdge>& edges);
    void weigh(float sample, std::vector<ToneFrame>& frames);
    void takeSpectrum();
    double noisePerSample(double binPower) const;
    double noiseInFilter(double binPower) const;
    void watch(double amplitude, const std::optional<ToneEdge>& change);
    void follow(const ToneEdge& edge);
    bool tooLong(double markLength) const;
    void fallBack();
    void adjustLength();

    int sampleRate;
    std::size_t shortestLength;
    std::size_t longestLength;
    std::size_t wantedLength;
    ToneSpectra spectra;
    PitchTracker pitch;
    ElementFilter filter;
    SettledAmplitudes settledAmplitudes;
    LevelTracker levels;
    KeyingDecision decision;
    ShortRunFilter shortRuns;
    TimingEstimate timing;
    RunTogetherWatch runTogether;
    // The end of the last mark whose gaps ran together, until its change is given.
    std::optional<std::int64_t> ranTogetherUntil;
    ToneEvidence evidence;
    std::int64_t analysed = 0;
    std::int64_t markBegan = 0;
    int marksHeard = 0;
    int marksLearnt = 0;
    bool lengthStepDue = false;
    // The filter falls back to a short length at once, not a step at a time.
    bool fallingBack = false;
    std::deque<ToneSpectrum> spectraMade;
};

void ToneDetector::Parts::analyse(float sample, std::vector<ToneEdge>& edges)
{
    const std::int64_t index = analysed++;
    if (spectra.add(sample))
        takeSpectrum();
    if (!pitch.pitch()) {
        decision.pass(index);
        return;
    }
    const double amplitude = filter.add(sample);
    const auto length = static_cast<std::int64_t>(filter.length());
    if (const auto settled = settledAmplitudes.add(amplitude, index, filter.length())) {
        if (settled->mark)
            levels.duringMark(settled->amplitude);
        else
            levels.duringSpace(settled->amplitude, settled->lengths);
    }
    const auto shortest = static_cast<std::int64_t>(ShortestRunOfLength * static_cast<double>(length));
    const auto change = decision.decide(index, amplitude, levels, filter.length());
    if (change) {
        settledAmplitudes.change(*change);
        shortRuns.add(*change, shortest);
    }
    watch(amplitude, change);
    const std::size_t before = edges.size();
    shortRuns.release(decision.decidedUntil(), shortest, edges);
    for (std::size_t given = before; given < edges.size(); ++given)
        follow(edges[given]);
    if (lengthStepDue && !decision.mark())
        adjustLength();
}

// Each mark decided is watched for gaps the filter ran together.
void ToneDetector::Parts::watch(double amplitude, const std::optional<ToneEdge>& change)
{
    if (decision.mark())
        runTogether.duringMark(amplitude, levels.noise());
    else if (change && runTogether.endMark())
        ranTogetherUntil = change->sample;
}

// The marks given teach the timing, and the filter's length follows the dit; marks that show
// the filter too long for the keying make it fall back instead.
void ToneDetector::Parts::follow(const ToneEdge& edge)
{
    if (edge.mark) {
        markBegan = edge.sample;
        return;
    }
    const auto length = static_cast<double>(edge.sample - markBegan);
    const bool ranTogether = ranTogetherUntil && edge.sample >= *ranTogetherUntil;
    if (ranTogether)
        ranTogetherUntil.reset();
    if (++marksHeard <= MarksBeforeLearning)
        return;
    if ((ranTogether || tooLong(length)) && levels.signal() > ClearAboveNoise * levels.noise()) {
        fallBack();
        return;
    }
    // Marks given before the filter has fallen back still ran together: they teach nothing.
    if (fallingBack || timing.isNoise(length))
        return;
    timing.addMark(length);
    if (++marksLearnt < MarksBeforeLengthSteps)
        return;
    const double wanted = std::clamp(LengthOfDit * *timing.dit(), static_cast<double>(shortestLength),
                                     static_cast<double>(longestLength));
    wantedLength = static_cast<std::size_t>(std::lround(wanted));
    lengthStepDue = true;
}

bool ToneDetector::Parts::tooLong(double markLength) const
{
    return marksLearnt >= MarksBeforeLengthSteps && markLength > LongestMarkOfDahs * timing.dah();
}

// A filter too long never gives the faster sender's gaps, so the timing it taught could never
// learn the shorter dit: the filter falls back, and the timing is learnt afresh from the marks
// it gives; the filter's length then follows it up a step a mark.
void ToneDetector::Parts::fallBack()
{
    timing = TimingEstimate();
    marksLearnt = 0;
    wantedLength = std::max(shortestLength, std::min(samplesOf(FallbackLengthSeconds, sampleRate), filter.length() / 2));
    lengthStepDue = true;
    fallingBack = true;
}

// Only once the filter holds nothing of the last mark, so that the change cannot raise a mark.
void ToneDetector::Parts::adjustLength()
{
    const auto current = static_cast<double>(filter.length());
    const auto wanted = static_cast<double>(wantedLength);
    const auto next = static_cast<std::size_t>(
        std::lround(fallingBack ? wanted : std::clamp(wanted, current / LengthStep, current * LengthStep)));
    if (analysed - decision.lastChange() < static_cast<std::int64_t>(std::max(next, filter.length())))
        return;
    levels.scaleNoise(std::sqrt(current / static_cast<double>(next)));
    filter.setLength(next);
    lengthStepDue = false;
    fallingBack = false;
}

// White noise of variance v gives 6 v / N in a bin of the spectrum through N samples' Hann
// window, and an amplitude of root(pi v / L) on average through the filter of L samples.
double ToneDetector::Parts::noisePerSample(double binPower) const
{
    return static_cast<double>(spectra.windowLength()) * binPower / 6;
}

double ToneDetector::Parts::noiseInFilter(double binPower) const
{
    return std::sqrt(M_PI * noisePerSample(binPower) / static_cast<double>(filter.length()));
}

// The sample just analysed, weighed at the pitch followed.
void ToneDetector::Parts::weigh(float sample, std::vector<ToneFrame>& frames)
{
    if (const std::optional<double> hz = pitch.pitch())
        evidence.add(sample, analysed - 1, *hz, frames);
}

void ToneDetector::Parts::takeSpectrum()
{
    const std::optional<double> followed = pitch.pitch();
    pitch.add(spectra.power());
    if (pitch.pitch() != followed)
        filter.setPitch(*pitch.pitch());
    if (pitch.pitch()) {
        levels.setNoiseFloor(noiseInFilter(pitch.noiseNearPitch()));
        evidence.setNoise(noisePerSample(pitch.noiseNearPitch()));
    }

    const std::vector<double>& power = spectra.power();
    const double binHz = spectra.binHz();
    const auto first = static_cast<std::size_t>(std::ceil(WaterfallLowHz / binHz));
    const auto last = std::min(power.size() - 1, static_cast<std::size_t>(WaterfallHighHz / binHz));
    ToneSpectrum row{static_cast<double>(first) * binHz, static_cast<double>(last) * binHz, {}, pitch.pitch(),
                     decibels(levels.signal() * levels.signal()), decibels(levels.noise() * levels.noise())};
    row.decibels.reserve(last - first + 1);
    for (std::size_t bin = first; bin <= last; ++bin)
        row.decibels.push_back(decibels(power[bin]));
    spectraMade.push_back(std::move(row));
    if (spectraMade.size() > SpectraKept)
        spectraMade.pop_front();
}

ToneDetector::ToneDetector(const Settings& settings)
    : parts_(std::make_unique<Parts>(settings))
{
}

ToneDetector::~ToneDetector() = default;

void ToneDetector::analyse(const float* samples, std::size_t count, std::vector<ToneEdge>& edges,
                           std::vector<ToneFrame>* frames)
{
    for (std::size_t index = 0; index < count; ++index) {
        parts_->analyse(samples[index], edges);
        if (frames)
            parts_->weigh(samples[index], *frames);
    }
}

std::int64_t ToneDetector::decidedUntil() const
{
    const std::int64_t decided = parts_->decision.decidedUntil();
    return std::min(decided, parts_->shortRuns.firstHeld().value_or(decided));
}

void ToneDetector::setPitch(double hz)
{
    parts_->listenAt(hz);
}

std::vector<ToneSpectrum> ToneDetector::takeSpectra()
{
    std::vector<ToneSpectrum> taken(std::make_move_iterator(parts_->spectraMade.begin()),
                                    std::make_move_iterator(parts_->spectraMade.end()));
    parts_->spectraMade.clear();
    return taken;
}
