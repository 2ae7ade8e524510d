#include "tone/Fft.h"

#include <cmath>
#include <utility>

void fft(std::vector<std::complex<float>>& values)
{
    const std::size_t count = values.size();
    // Bit-reversed order, so that the butterflies below can work in place.
    for (std::size_t index = 1, reversed = 0; index < count; ++index) {
        std::size_t bit = count >> 1;
        for (; reversed & bit; bit >>= 1)
            reversed ^= bit;
        reversed |= bit;
        if (index < reversed)
            std::swap(values[index], values[reversed]);
    }
    for (std::size_t span = 2; span <= count; span <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(span);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < count; start += span) {
            // The twiddle in double, so that its error does not grow along the span.
            std::complex<double> twiddle = 1;
            for (std::size_t offset = 0; offset < span / 2; ++offset) {
                std::complex<float>& even = values[start + offset];
                std::complex<float>& odd = values[start + offset + span / 2];
                const std::complex<float> turned = odd * std::complex<float>(twiddle);
                odd = even - turned;
                even += turned;
                twiddle *= step;
            }
        }
    }
}
