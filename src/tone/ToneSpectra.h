#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// Power spectra of the audio in overlapping Hann windows of about 85 ms (a power of two of
// samples), one each half window.
class ToneSpectra {
public:
    explicit ToneSpectra(int sampleRate);

    // Takes the next sample; true when it completes a window, whose spectrum power() then holds.
    bool add(float sample);
    // The power in each bin up to half the rate, 1 for a full-scale tone at the bin's centre.
    const std::vector<double>& power() const { return power_; }
    double binHz() const { return binHz_; }
    std::size_t windowLength() const { return window_.size(); }
    // Windows completed per second.
    double perSecond() const;

private:
    void transform();

    double binHz_;
    std::vector<float> window_;
    std::vector<float> samples_;
    std::size_t filled_ = 0;
    std::vector<std::complex<float>> transformed_;
    std::vector<double> power_;
};
