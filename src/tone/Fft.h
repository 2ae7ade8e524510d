#pragma once

#include <complex>
#include <vector>

// The discrete Fourier transform of the values in place, by radix-2 decimation in time; the
// count must be a power of two.
void fft(std::vector<std::complex<float>>& values);
