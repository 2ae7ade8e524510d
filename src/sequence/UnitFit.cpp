#include "sequence/UnitFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The runs needed before the unit is told: a few characters' marks and gaps.
constexpr std::size_t FewestRuns = 10;
// Each run weighs this much less than the one after it.
constexpr double OlderWeighs = 0.9;
// A mark is clearly heard with at least this evidence: well above what noise gives a mark's worth
// of frames (see KeyedLikelihood.h), as most of a weak signal's dahs and its stronger dits have.
constexpr double ClearEvidence = 12;
// A run further than this from its nearest length (in the logarithm) counts as this far.
constexpr double FarthestMisfit = 0.45;
// The units tried, this far apart in the logarithm.
constexpr double LogStep = 0.02;

const std::array<double, 2> MarkLogUnits{0, 1.0986122886681098};
const std::array<double, 3> SpaceLogUnits{0, 1.0986122886681098, 1.9459101090932196};

// How far a run's logarithm lies from the nearest length of its level, and that length's logarithm.
std::pair<double, double> nearest(const TimedRun& run, double logUnit)
{
    const double logFrames = std::log(std::max(run.frames, 1.0)) - logUnit;
    double best = HUGE_VAL;
    double at = 0;
    const auto consider = [&](double logUnits) {
        if (std::abs(logFrames - logUnits) < best) {
            best = std::abs(logFrames - logUnits);
            at = logUnits;
        }
    };
    if (run.mark)
        std::for_each(MarkLogUnits.begin(), MarkLogUnits.end(), consider);
    else
        std::for_each(SpaceLogUnits.begin(), SpaceLogUnits.end(), consider);
    return {best, at};
}

// The marks clearly heard and the spaces between two of them, oldest first.
std::vector<TimedRun> clearRuns(const std::deque<TimedRun>& runs)
{
    const auto clear = [&](std::size_t at) { return at < runs.size() && runs[at].mark && runs[at].evidence >= ClearEvidence; };
    std::vector<TimedRun> kept;
    for (std::size_t at = 0; at < runs.size(); ++at)
        if (runs[at].mark ? clear(at) : at > 0 && clear(at - 1) && clear(at + 1))
            kept.push_back(runs[at]);
    return kept;
}

} // namespace

UnitFit::UnitFit(double shortestUnit, double longestUnit)
    : lowestLog_(std::log(shortestUnit))
    , highestLog_(std::log(longestUnit))
{
}

double UnitFit::misfit(const std::vector<TimedRun>& runs, double logUnit) const
{
    double total = 0;
    double weight = 1;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run, weight *= OlderWeighs) {
        const double away = std::min(nearest(*run, logUnit).first, FarthestMisfit);
        total += weight * away * away;
    }
    return total;
}

// The unit at which the runs near their lengths fit best on average.
double UnitFit::refined(const std::vector<TimedRun>& runs, double logUnit) const
{
    double total = 0;
    double weights = 0;
    double weight = 1;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run, weight *= OlderWeighs) {
        const auto [away, logUnits] = nearest(*run, logUnit);
        if (away >= FarthestMisfit)
            continue;
        total += weight * (std::log(std::max(run->frames, 1.0)) - logUnits);
        weights += weight;
    }
    return weights > 0 ? std::exp(total / weights) : std::exp(logUnit);
}

std::optional<double> UnitFit::unit(const std::deque<TimedRun>& heard) const
{
    const std::vector<TimedRun> runs = clearRuns(heard);
    if (runs.size() < FewestRuns)
        return std::nullopt;
    double best = HUGE_VAL;
    double bestLog = lowestLog_;
    for (double logUnit = lowestLog_; logUnit <= highestLog_; logUnit += LogStep) {
        const double away = misfit(runs, logUnit);
        if (away < best) {
            best = away;
            bestLog = logUnit;
        }
    }
    return refined(runs, bestLog);
}
