#include "sequence/RunDurations.h"

#include <algorithm>
#include <cmath>

namespace {

// The spread of a duration's logarithm: a dah stays told from a dit (a factor of 3, 3.7 spreads)
// while a fist's 20 % jitter costs little.
constexpr double MarkSpread = 0.22;
constexpr double SpaceSpread = 0.27;
// Durations this many spreads from a kind's length are not that kind.
constexpr double SpreadsHeld = 2.5;

struct Kind {
    double units;
    double spread;
    double share;
};

constexpr std::array<Kind, 5> Kinds{{{1, MarkSpread, 0.5},
                                     {3, MarkSpread, 0.5},
                                     {1, SpaceSpread, 0.55},
                                     {3, SpaceSpread, 0.35},
                                     {7, SpaceSpread, 0.1}}};

// The log-density of a duration of the kind, the duration's own logarithm included (a density in
// frames, so that kinds of different lengths compare fairly).
double logDensity(const Kind& kind, double spread, double length, double frames)
{
    const double away = (std::log(frames) - std::log(length)) / spread;
    return std::log(kind.share) - 0.5 * away * away - std::log(frames * spread);
}

} // namespace

double unitsOf(RunKind kind)
{
    return Kinds[static_cast<std::size_t>(kind)].units;
}

RunDurations::RunDurations(double shortestUnit, double longestUnit)
    : shortestUnit_(shortestUnit)
    , longestUnit_(longestUnit)
{
    setUnit(std::sqrt(shortestUnit * longestUnit));
}

void RunDurations::setUnit(double frames, double widened)
{
    unit_ = std::clamp(frames, shortestUnit_, longestUnit_);
    for (std::size_t at = 0; at < Kinds.size(); ++at) {
        const Kind& kind = Kinds[at];
        const double length = kind.units * unit_;
        const double spread = kind.spread * widened;
        const bool word = static_cast<RunKind>(at) == RunKind::WordGap;
        shortest_[at] = std::max(1, static_cast<int>(std::floor(length * std::exp(-SpreadsHeld * spread))));
        const int longest = word ? static_cast<int>(std::lround(length)) - 1
                                 : static_cast<int>(std::ceil(length * std::exp(SpreadsHeld * spread)));
        scores_[at].assign(static_cast<std::size_t>(longest) + 1, -HUGE_VAL);
        for (int frames = shortest_[at]; frames <= longest; ++frames)
            scores_[at][static_cast<std::size_t>(frames)] = logDensity(kind, spread, length, frames);
        if (word) {
            pauseFrames_ = longest + 1;
            pauseScore_ = logDensity(kind, spread, length, length);
        }
        bestFrom_[at].assign(scores_[at].size() + 1, word ? pauseScore_ : -HUGE_VAL);
        for (auto frames = scores_[at].size(); frames-- > 0;)
            bestFrom_[at][frames] = std::max(bestFrom_[at][frames + 1], scores_[at][frames]);
    }
}

double RunDurations::bestFrom(RunKind kind, int frames) const
{
    const std::vector<double>& best = bestFrom_[index(kind)];
    return best[std::min(static_cast<std::size_t>(frames), best.size() - 1)];
}
