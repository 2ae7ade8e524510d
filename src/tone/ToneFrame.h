#pragma once

#include <complex>
#include <cstdint>

// A few milliseconds of audio at the tone followed, as evidence for the keying: the audio mixed
// down at the pitch and summed over the frame, scaled so that the noise in it has unit power,
// with the tone's amplitude as tracked on the same scale. The frames of a run summed together are
// a filter matched to the run (see KeyedLikelihood.h).
struct ToneFrame {
    // The index of the frame's first sample, counted from the first sample analysed.
    std::int64_t sample;
    std::complex<double> heard;
    double signal;
};
