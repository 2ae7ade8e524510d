#pragma once

// Watches the marks for the signature of an element filter too long for the keying: the gaps
// between elements are shorter than the filter, so the amplitude never falls to a space but
// dips and recovers inside what is decided as one mark. A dip counts only when it is deep
// against the mark's own peak (a fade moves the whole mark) and stands clear of the noise
// (noise alone ripples the amplitude). A dip to below half the peak tells at once; shallower
// ones, which chance gives more often, tell when two come within a few marks.
class RunTogetherWatch {
public:
    // Takes the filter's amplitude during a mark, with the noise's amplitude in the filter.
    void duringMark(double amplitude, double noise);
    // The mark ended: whether the marks up to it show gaps run together. Each is told once.
    bool endMark();

private:
    double peak_ = 0;
    double lowest_ = 0;
    bool dipped_ = false;
    // The weight of the dips heard in the last marks, and how many marks ago the last one was.
    int weight_ = 0;
    int marksSinceDip_ = 0;
};
