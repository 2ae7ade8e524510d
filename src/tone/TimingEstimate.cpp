#include "tone/TimingEstimate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::size_t MarksKept = 32;
// Two clusters closer than this are one kind of mark; a dah is three dits.
constexpr double SmallestDahToDit = 1.8;
// A short cluster this far below the long one is not dits but noise that slipped through.
constexpr double LargestDahToDit = 5.0;
constexpr double NoiseFractionOfDit = 0.3;
// Each older mark weighs this much less in the medians.
constexpr double AgeWeight = 0.9;
// A change of speed: among this many newest marks none is a dah of the speed in force and half
// are this much shorter than its dit, or none is a dit and half are this much longer than its
// dah. A sender's spread or a misjudged mark seldom does so, and a dah of a sender three times
// faster, as long as the old dit, does not hide it. The older marks are then another speed's,
// and forgotten.
constexpr std::size_t MarksOfAnotherSpeed = 6;
constexpr double OtherSpeedRatio = 1.4;

struct Clusters {
    std::vector<std::size_t> shortOnes;
    std::vector<std::size_t> longOnes;
    double shortCentre = 0;
    double longCentre = 0;
};

double logMean(const std::deque<double>& marks, const std::vector<std::size_t>& members)
{
    double sum = 0;
    for (const std::size_t index : members)
        sum += std::log(marks[index]);
    return std::exp(sum / static_cast<double>(members.size()));
}

// Two-means on the logarithms of the chosen marks: lengths that differ by a ratio count alike
// at every speed.
Clusters twoMeans(const std::deque<double>& marks, const std::vector<std::size_t>& chosen)
{
    const auto [shortest, longest] = std::minmax_element(chosen.begin(), chosen.end(),
        [&marks](std::size_t a, std::size_t b) { return marks[a] < marks[b]; });
    double split = std::sqrt(marks[*shortest] * marks[*longest]);
    Clusters clusters;
    for (int round = 0; round < 8; ++round) {
        Clusters next;
        for (const std::size_t index : chosen)
            (marks[index] < split ? next.shortOnes : next.longOnes).push_back(index);
        if (next.shortOnes.empty() || next.longOnes.empty())
            return clusters.shortOnes.empty() ? next : clusters;
        next.shortCentre = logMean(marks, next.shortOnes);
        next.longCentre = logMean(marks, next.longOnes);
        const double nextSplit = std::sqrt(next.shortCentre * next.longCentre);
        clusters = std::move(next);
        if (nextSplit == split)
            break;
        split = nextSplit;
    }
    return clusters;
}

// The median of the members, each weighted by its age among the marks.
double weightedMedian(const std::deque<double>& marks, const std::vector<std::size_t>& members)
{
    std::vector<std::pair<double, double>> weighted;
    double total = 0;
    for (const std::size_t index : members) {
        const double weight = std::pow(AgeWeight, static_cast<double>(marks.size() - 1 - index));
        weighted.emplace_back(marks[index], weight);
        total += weight;
    }
    std::sort(weighted.begin(), weighted.end());
    double below = 0;
    for (const auto& [length, weight] : weighted) {
        below += weight;
        if (below >= total / 2)
            return length;
    }
    return weighted.back().first;
}

} // namespace

void TimingEstimate::addMark(double length)
{
    if (!(length > 0))
        return;
    marks_.push_back(length);
    if (marks_.size() > MarksKept)
        marks_.pop_front();
    estimate();
}

void TimingEstimate::forgetAnotherSpeed()
{
    if (!dit_ || marks_.size() <= MarksOfAnotherSpeed)
        return;
    const auto newest = marks_.end() - static_cast<std::ptrdiff_t>(MarksOfAnotherSpeed);
    const auto none = [newest, this](double kind) {
        return std::none_of(newest, marks_.end(), [kind](double length) {
            return length < OtherSpeedRatio * kind && length > kind / OtherSpeedRatio;
        });
    };
    const auto halfOf = [newest, this](auto beyond) {
        return 2 * static_cast<std::size_t>(std::count_if(newest, marks_.end(), beyond)) >= MarksOfAnotherSpeed;
    };
    const double dit = *dit_;
    const double dah = this->dah();
    const bool faster = none(dah) && halfOf([dit](double length) { return length <= dit / OtherSpeedRatio; });
    const bool slower = none(dit) && halfOf([dah](double length) { return length >= dah * OtherSpeedRatio; });
    if (faster || slower)
        marks_.erase(marks_.begin(), newest);
}

void TimingEstimate::estimate()
{
    forgetAnotherSpeed();
    std::vector<std::size_t> chosen(marks_.size());
    for (std::size_t index = 0; index < chosen.size(); ++index)
        chosen[index] = index;
    Clusters clusters = twoMeans(marks_, chosen);
    // Marks far apart are not a dit and a dah but a stray one: noise far below the keying, or a
    // key held far beyond it. The fewer are the strays; set them aside and tell the rest apart.
    while (!clusters.shortOnes.empty() && clusters.longCentre > LargestDahToDit * clusters.shortCentre) {
        chosen = clusters.shortOnes.size() < clusters.longOnes.size() ? clusters.longOnes : clusters.shortOnes;
        clusters = twoMeans(marks_, chosen);
    }
    if (!clusters.shortOnes.empty() && clusters.longCentre >= SmallestDahToDit * clusters.shortCentre) {
        dit_ = weightedMedian(marks_, clusters.shortOnes);
        dah_ = weightedMedian(marks_, clusters.longOnes);
        return;
    }
    // One kind of mark only: dits, unless they are as long as the dahs known, or much longer than the dits.
    const double centre = weightedMedian(marks_, chosen);
    const bool dahs = dah_ ? centre > std::sqrt(*dit_ * *dah_) : dit_ && centre > SmallestDahToDit * *dit_;
    if (dahs)
        dah_ = centre;
    else
        dit_ = centre;
}

double TimingEstimate::dah() const
{
    return dah_ ? *dah_ : 3 * dit_.value_or(0);
}

double TimingEstimate::dahThreshold() const
{
    // Halfway in proportion, since a sender's errors grow with the length of what is keyed.
    return std::sqrt(dit_.value_or(0) * dah());
}

double TimingEstimate::wordThreshold() const
{
    return std::sqrt(dah() * 7 * dit_.value_or(0));
}

double TimingEstimate::noiseBelow() const
{
    return NoiseFractionOfDit * dit_.value_or(0);
}
