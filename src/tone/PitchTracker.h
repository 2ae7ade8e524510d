#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Finds the tone in 300-1200 Hz in spectra averaged over about a second: a peak well above the
// median of the band, placed between bins by a parabola. Once found, it follows the tone's slow
// drift; it moves to another tone only after that one has clearly dominated for several
// seconds. A pitch given is followed the same way but never left for another tone.
class PitchTracker {
public:
    PitchTracker(double binHz, double spectraPerSecond);

    // Takes the next power spectrum (bins from 0 Hz at binHz steps).
    void add(const std::vector<double>& power);
    std::optional<double> pitch() const { return pitch_; }
    // The noise's power per bin near the pitch followed (the tone stands on few of the bins there).
    double noiseNearPitch() const;
    void setPitch(double hz);

private:
    struct Peak {
        double hz;
        double power;
    };
    // The strongest bin from lowHz to highHz, when it stands at least aboveMedian times the median.
    std::optional<Peak> peakBetween(double lowHz, double highHz, double aboveMedian) const;
    double medianBetween(double lowHz, double highHz) const;
    void follow();
    void searchElsewhere();

    double binHz_;
    double spectraPerSecond_;
    std::vector<double> averaged_;
    std::size_t spectraSeen_ = 0;
    std::optional<double> pitch_;
    bool pitchGiven_ = false;
    // How many spectra running another tone has dominated the one followed.
    std::size_t dominatedFor_ = 0;
};
