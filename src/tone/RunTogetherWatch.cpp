#include "tone/RunTogetherWatch.h"

#include <algorithm>

namespace {

// A dip falls below this part of the peak before it and recovers above this part of it: through
// a filter up to three dits long, elements run together dip to 0.6 of their peak or lower.
constexpr double DipOfPeak = 0.7;
constexpr double RecoveryOfPeak = 0.85;
// Below this part of the peak a dip weighs as two: a letter gap run together, or a filter far
// too long.
constexpr double DeepDipOfPeak = 0.5;
// A dip is deeper than this many times the noise's amplitude, which noise alone seldom reaches.
constexpr double DipAboveNoise = 4;
constexpr int WeightThatTells = 2;
// Dips further apart than this many marks are not counted together.
constexpr int MarksApart = 3;

} // namespace

void RunTogetherWatch::duringMark(double amplitude, double noise)
{
    if (!dipped_) {
        peak_ = std::max(peak_, amplitude);
        dipped_ = amplitude < DipOfPeak * peak_ && peak_ - amplitude > DipAboveNoise * noise;
        lowest_ = amplitude;
        return;
    }
    lowest_ = std::min(lowest_, amplitude);
    if (amplitude > RecoveryOfPeak * peak_) {
        if (marksSinceDip_ >= MarksApart)
            weight_ = 0;
        weight_ += lowest_ < DeepDipOfPeak * peak_ ? 2 : 1;
        marksSinceDip_ = 0;
        dipped_ = false;
        peak_ = amplitude;
    }
}

bool RunTogetherWatch::endMark()
{
    const bool told = weight_ >= WeightThatTells;
    if (told)
        weight_ = 0;
    ++marksSinceDip_;
    peak_ = 0;
    dipped_ = false;
    return told;
}
