#include "tone/LevelTracker.h"

namespace {

// Time constants, in seconds.
constexpr double MarkSeconds = 0.1;
constexpr double AttackSeconds = 0.02;
constexpr double SinkSeconds = 1.0;
// A space this many filter lengths long (longer than between words) is silence: the signal
// sinks. Not sooner, or each word's first mark would be put early.
constexpr double SilenceLengths = 10;
// How far the signal must stand above the noise to count (in amplitude, about 10 dB, which
// noise alone reaches too seldom to hold), and above digital silence.
constexpr double FoundAboveNoise = 3;
constexpr double QuietestSignal = 1e-4;

double weight(double seconds, int sampleRate)
{
    return 1 / (seconds * sampleRate);
}

} // namespace

LevelTracker::LevelTracker(int sampleRate)
    : markWeight_(weight(MarkSeconds, sampleRate))
    , attackWeight_(weight(AttackSeconds, sampleRate))
    , sinkWeight_(weight(SinkSeconds, sampleRate))
{
}

bool LevelTracker::signalFound() const
{
    return noiseHeard_ && signal_ > FoundAboveNoise * noise_ && signal_ > QuietestSignal;
}

void LevelTracker::setNoiseFloor(double amplitude)
{
    noise_ = amplitude;
    noiseHeard_ = true;
}

void LevelTracker::duringMark(double amplitude)
{
    signal_ += markWeight_ * (amplitude - signal_);
}

void LevelTracker::duringSpace(double amplitude, double lengths)
{
    if (amplitude > signal_)
        signal_ += attackWeight_ * (amplitude - signal_);
    else if (lengths >= SilenceLengths)
        signal_ += sinkWeight_ * (noise_ - signal_);
}

void LevelTracker::scaleNoise(double factor)
{
    noise_ *= factor;
}
