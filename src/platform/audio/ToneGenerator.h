#pragma once

#include <cstdint>
#include <vector>

// A sine tone keyed on and off with short linear ramps, so that its edges do not click.
class ToneGenerator {
public:
    static constexpr double RampSeconds = 0.004;
    static constexpr double Loudness = 0.25; // of full scale, to stay clear of clipping

    ToneGenerator(double hz, int sampleRate);

    // Fills the samples, the tone moving toward full loudness while the key is down and
    // toward silence while it is up.
    void fill(std::vector<std::int16_t>& samples, bool keyDown);
    // A new pitch from the next sample on, the phase carried over so the change does not click.
    void setFrequency(double hz);

private:
    int sampleRate_;
    double phaseStep_;
    double envelopeStep_;
    double phase_ = 0;
    double envelope_ = 0;
};
