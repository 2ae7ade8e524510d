#include "tone/PitchTracker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LowestHz = 300;
constexpr double HighestHz = 1200;
constexpr double AveragingSeconds = 1.0;
// The search waits for this much audio, so that one burst of noise is not taken for a tone.
constexpr double SearchAfterSeconds = 0.5;
// Keyed tone is on for less than half the time: its average stands this far above the noise's.
constexpr double FoundAboveMedian = 4;
constexpr double FollowedAboveMedian = 2.5;
constexpr double DriftHz = 50;
// Receivers shape their noise: what stands near the tone is what the filter hears.
constexpr double NoiseNearHz = 150;
// Another tone must be this much stronger, for this long, to be followed instead.
constexpr double DominatesBy = 2;
constexpr double DominatesForSeconds = 4;

} // namespace

PitchTracker::PitchTracker(double binHz, double spectraPerSecond)
    : binHz_(binHz)
    , spectraPerSecond_(spectraPerSecond)
{
}

void PitchTracker::setPitch(double hz)
{
    pitch_ = hz;
    pitchGiven_ = true;
    dominatedFor_ = 0;
}

void PitchTracker::add(const std::vector<double>& power)
{
    if (averaged_.empty())
        averaged_.assign(power.size(), 0);
    ++spectraSeen_;
    // A plain mean until a second's worth has come, then an exponential one.
    const double weight = std::max(1 / (AveragingSeconds * spectraPerSecond_), 1 / static_cast<double>(spectraSeen_));
    for (std::size_t bin = 0; bin < power.size(); ++bin)
        averaged_[bin] += weight * (power[bin] - averaged_[bin]);
    if (static_cast<double>(spectraSeen_) < SearchAfterSeconds * spectraPerSecond_)
        return;
    if (!pitch_) {
        if (const auto peak = peakBetween(LowestHz, HighestHz, FoundAboveMedian))
            pitch_ = peak->hz;
        return;
    }
    follow();
    if (!pitchGiven_)
        searchElsewhere();
}

void PitchTracker::follow()
{
    if (const auto peak = peakBetween(*pitch_ - DriftHz, *pitch_ + DriftHz, FollowedAboveMedian))
        pitch_ = peak->hz;
}

void PitchTracker::searchElsewhere()
{
    const auto strongest = peakBetween(LowestHz, HighestHz, FoundAboveMedian);
    const auto followed = peakBetween(*pitch_ - DriftHz, *pitch_ + DriftHz, 0);
    const bool dominates = strongest && std::abs(strongest->hz - *pitch_) > DriftHz
        && (!followed || strongest->power > DominatesBy * followed->power);
    dominatedFor_ = dominates ? dominatedFor_ + 1 : 0;
    if (static_cast<double>(dominatedFor_) >= DominatesForSeconds * spectraPerSecond_) {
        pitch_ = strongest->hz;
        dominatedFor_ = 0;
    }
}

double PitchTracker::medianBetween(double lowHz, double highHz) const
{
    const auto first = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(std::ceil(lowHz / binHz_)));
    const auto last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(averaged_.size()) - 1,
                                               static_cast<std::ptrdiff_t>(highHz / binHz_));
    if (first > last)
        return 0;
    std::vector<double> band(averaged_.begin() + first, averaged_.begin() + last + 1);
    const auto middle = band.begin() + static_cast<std::ptrdiff_t>(band.size() / 2);
    std::nth_element(band.begin(), middle, band.end());
    return *middle;
}

double PitchTracker::noiseNearPitch() const
{
    return pitch_ ? medianBetween(*pitch_ - NoiseNearHz, *pitch_ + NoiseNearHz) : 0;
}

std::optional<PitchTracker::Peak> PitchTracker::peakBetween(double lowHz, double highHz, double aboveMedian) const
{
    // Bins with a neighbour on each side, for the parabola; a tone followed may drift out of the band searched.
    const auto first = std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(std::ceil(lowHz / binHz_)));
    const auto last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(averaged_.size()) - 2,
                                               static_cast<std::ptrdiff_t>(highHz / binHz_));
    if (first > last)
        return std::nullopt;
    const auto begin = averaged_.begin();
    auto strongest = std::max_element(begin + first, begin + last + 1);
    // Where the band's strongest rises towards its edge, the peak lies beyond: a tone just past
    // the edge is taken, but the skirt of one further away is not a tone.
    while (strongest - begin > 1 && *(strongest - 1) > *strongest)
        --strongest;
    while (strongest - begin + 2 < static_cast<std::ptrdiff_t>(averaged_.size()) && *(strongest + 1) > *strongest)
        ++strongest;
    if (strongest - begin < first - 1 || strongest - begin > last + 1)
        return std::nullopt;
    if (!(*strongest > aboveMedian * medianBetween(LowestHz, HighestHz)))
        return std::nullopt;
    // The vertex of the parabola through the peak's logarithm and its neighbours'.
    const double before = std::log(*(strongest - 1) + 1e-30);
    const double at = std::log(*strongest + 1e-30);
    const double after = std::log(*(strongest + 1) + 1e-30);
    const double curvature = before - 2 * at + after;
    const double offset = curvature < 0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0;
    return Peak{(static_cast<double>(strongest - begin) + offset) * binHz_, *strongest};
}
