/*
 * Checks the in-place fft against a direct double-precision sum of the transform for random
 * complex inputs of 1, 2, 8 and 512 values. The inputs come from a fixed seed, so every run sees
 * the same numbers. Each output bin must lie within 1e-3 of the direct sum.
 */
#include "tone/Fft.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <random>

namespace {

// The transform by its definition, term by term.
std::vector<std::complex<double>> definition(const std::vector<std::complex<float>>& values)
{
    const std::size_t count = values.size();
    std::vector<std::complex<double>> transformed(count);
    for (std::size_t bin = 0; bin < count; ++bin)
        for (std::size_t at = 0; at < count; ++at)
            transformed[bin] += std::complex<double>(values[at])
                * std::polar(1.0, -2 * M_PI * static_cast<double>(bin * at % count) / static_cast<double>(count));
    return transformed;
}

class Transform : public testing::TestWithParam<std::size_t> {};

TEST_P(Transform, AgreesWithTheDefinition)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> even(-1, 1);
    std::vector<std::complex<float>> values(GetParam());
    for (auto& value : values)
        value = {even(random), even(random)};
    // The expected values are taken before fft runs, because fft overwrites values with its
    // result.
    const std::vector<std::complex<double>> expected = definition(values);

    fft(values);
    for (std::size_t bin = 0; bin < values.size(); ++bin)
        EXPECT_LT(std::abs(std::complex<double>(values[bin]) - expected[bin]), 1e-3) << "bin " << bin;
}

INSTANTIATE_TEST_SUITE_P(Counts, Transform, testing::Values(1U, 2U, 8U, 512U),
                         [](const testing::TestParamInfo<std::size_t>& info) { return "Of" + std::to_string(info.param); });

} // namespace
