#include "tone/KeyedLikelihood.h"

#include <algorithm>
#include <cmath>

namespace {

// A tone heard through frames gives on average S^2 / n, spread by root(2 S^2 / n): more than
// this many spreads above is a click or a crash of static, not the tone.
constexpr double SpreadsAbove = 4;

// ln I0(x) by the polynomials of Abramowitz and Stegun 9.8.1 and 9.8.2 (error under 2e-7).
double logBesselI0(double x)
{
    if (x < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813))))));
    }
    const double t = 3.75 / x;
    const double scaled = 0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281
                        + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
    return x - 0.5 * std::log(x) + std::log(scaled);
}

} // namespace

double keyedLikelihood(double signal, std::complex<double> heard, double frames)
{
    const double expected = signal * signal / frames;
    const double ratio = logBesselI0(2 * signal * std::abs(heard) / frames) - expected;
    return std::min(ratio, expected + SpreadsAbove * std::sqrt(2 * expected));
}
