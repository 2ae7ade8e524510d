#pragma once

#include <complex>

// The log-likelihood ratio that a tone of amplitude `signal` was keyed through `frames` frames of
// unit noise power, whose sum is `heard`, against noise alone: the magnitude of the sum is Rician
// with the tone and Rayleigh without it, ln I0(2 S |Z| / n) - S^2 / n. Held to a few spreads above
// what the tone gives, so that a click or a crash of static weighs little more than the tone would.
double keyedLikelihood(double signal, std::complex<double> heard, double frames);

