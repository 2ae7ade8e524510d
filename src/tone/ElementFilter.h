#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// A filter matched to the element: the audio mixed down to baseband at the pitch and summed
// over the last length samples; its magnitude is the amplitude of the tone in that stretch.
class ElementFilter {
public:
    ElementFilter(int sampleRate, std::size_t longest);

    void setPitch(double hz);
    // The sum over the new length is made from the samples kept, so the output does not jump.
    void setLength(std::size_t samples);
    std::size_t length() const { return length_; }
    // Takes the next sample; gives the tone's amplitude over the last length samples (1 = full scale).
    double add(float sample);

private:
    double sampleRate_;
    std::complex<double> oscillator_ = 1;
    std::complex<double> turn_ = 1;
    std::size_t sinceNormalised_ = 0;
    // The mixed samples of the longest length, newest at newest_.
    std::vector<std::complex<double>> mixed_;
    std::size_t newest_ = 0;
    std::size_t length_;
    std::complex<double> sum_ = 0;
};
