#include "tone/ElementFilter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 8000;
constexpr std::size_t Longest = 800;

double lastAmplitude(ElementFilter& filter, double hz, std::size_t count, std::size_t& at)
{
    double amplitude = 0;
    for (const std::size_t end = at + count; at < end; ++at)
        amplitude = filter.add(static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(at) / Rate)));
    return amplitude;
}

TEST(ElementFilter, GivesTheAmplitudeOfATone)
{
    ElementFilter filter(Rate, Longest);
    filter.setPitch(700);
    filter.setLength(320);
    std::size_t at = 0;
    EXPECT_NEAR(lastAmplitude(filter, 700, 160, at), 0.25, 0.01);
    EXPECT_NEAR(lastAmplitude(filter, 700, 160, at), 0.5, 0.01);
}

// A sum over 40 ms does not hear a tone 25 Hz away: a whole turn of the difference fills it.
TEST(ElementFilter, DoesNotHearATonePastItsBand)
{
    ElementFilter filter(Rate, Longest);
    filter.setPitch(700);
    filter.setLength(320);
    std::size_t at = 0;
    EXPECT_LT(lastAmplitude(filter, 725, 2000, at), 0.01);
}

// Its output at the new length is what a filter of that length would give, from the first sample.
TEST(ElementFilter, ChangesLengthWithoutLosingTheTone)
{
    ElementFilter filter(Rate, Longest);
    filter.setPitch(700);
    filter.setLength(320);
    std::size_t at = 0;
    lastAmplitude(filter, 700, 800, at);
    filter.setLength(600);
    EXPECT_NEAR(lastAmplitude(filter, 700, 1, at), 0.5, 0.01);
    filter.setLength(100);
    EXPECT_NEAR(lastAmplitude(filter, 700, 1, at), 0.5, 0.01);
}

} // namespace
