#pragma once

// The levels the decision lies between: the signal's, from the element filter's amplitude
// during marks, following a fade; the noise's, from the spectrum beside the tone. Through long
// silences the signal sinks towards the noise, so that a station that faded or changed is found
// again; a signal counts as found only once it stands well above the noise, so noise alone
// keys nothing.
class LevelTracker {
public:
    explicit LevelTracker(int sampleRate);

    // The noise's amplitude in the filter as the spectrum beside the tone shows it, unmoved by
    // marks whether or not they are told from spaces. No signal is found before it is known.
    void setNoiseFloor(double amplitude);
    // Each takes a settled amplitude (see SettledAmplitudes); a space's with how long it had
    // lasted, in filter lengths.
    void duringMark(double amplitude);
    void duringSpace(double amplitude, double lengths);
    // The filter's length changed: its noise amplitude goes with one over the root of the length.
    void scaleNoise(double factor);

    double signal() const { return signal_; }
    double noise() const { return noise_; }
    bool signalFound() const;

private:
    double markWeight_;
    double attackWeight_;
    double sinkWeight_;

    double signal_ = 0;
    double noise_ = 0;
    bool noiseHeard_ = false;
};
