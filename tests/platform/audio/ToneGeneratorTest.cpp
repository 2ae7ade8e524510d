/*
 * Tests ToneGenerator by filling 16-bit sample buffers with the key up or down and measuring them.
 * Frequency is counted as upward zero crossings over one second. Loudness after the ramp is
 * checked against Loudness scaled to 32767, and each sample is bounded as the tone rises and
 * falls. A frequency change must bring no jump, and filling in short periods must give the same
 * samples as one long fill. The helpers samples and peak make a buffer and find its largest
 * magnitude from an index on.
 */
#include "platform/audio/ToneGenerator.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int SampleRate = 48000;
// The cast truncates any fraction of a sample.
constexpr int RampSamples = static_cast<int>(ToneGenerator::RampSeconds * SampleRate);
const int FullLoudness = static_cast<int>(std::lround(ToneGenerator::Loudness * 32767));

std::vector<std::int16_t> samples(ToneGenerator& tone, int count, bool keyDown)
{
    std::vector<std::int16_t> filled(static_cast<std::size_t>(count));
    tone.fill(filled, keyDown);
    return filled;
}

// Starting past the ramp lets a test measure only the full-loudness part.
int peak(const std::vector<std::int16_t>& filled, std::size_t from = 0)
{
    int loudest = 0;
    for (std::size_t i = from; i < filled.size(); ++i)
        loudest = std::max(loudest, std::abs(int(filled[i])));
    return loudest;
}

class ToneHzTest : public ::testing::TestWithParam<double> {};

TEST_P(ToneHzTest, SoundsItsFrequencyAtFullLoudnessOnceTheRampIsOver)
{
    ToneGenerator tone(GetParam(), SampleRate);
    const std::vector<std::int16_t> second = samples(tone, SampleRate, true);
    int upwardCrossings = 0;
    for (std::size_t i = 1; i < second.size(); ++i)
        upwardCrossings += second[i - 1] < 0 && second[i] >= 0;
    EXPECT_NEAR(upwardCrossings, GetParam(), 1);
    // The peak after the ramp must be within 1% of full loudness.
    EXPECT_NEAR(peak(second, RampSamples), FullLoudness, FullLoudness / 100);
}

INSTANTIATE_TEST_SUITE_P(Hz, ToneHzTest, ::testing::Values(300.0, 700.0, 1250.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(std::lround(info.param)) + "Hz";
                         });

TEST(ToneGenerator, ANewFrequencySoundsFromTheNextSampleWithoutABreakInTheWave)
{
    ToneGenerator tone(700, SampleRate);
    const std::vector<std::int16_t> before = samples(tone, SampleRate / 10, true);
    tone.setFrequency(1250);
    const std::vector<std::int16_t> second = samples(tone, SampleRate, true);
    int upwardCrossings = 0;
    for (std::size_t i = 1; i < second.size(); ++i)
        upwardCrossings += second[i - 1] < 0 && second[i] >= 0;
    EXPECT_NEAR(upwardCrossings, 1250, 1);
    // The step between the last sample before and the first after stays within one sample's
    // step at the higher pitch: no click.
    const double largestStep = FullLoudness * 6.283185307179586 * 1250 / SampleRate;
    EXPECT_LE(std::abs(int(second.front()) - int(before.back())), largestStep + 1);
}

TEST(ToneGenerator, IsSilentWhileTheKeyHasNeverBeenDown)
{
    ToneGenerator tone(700, SampleRate);
    EXPECT_EQ(peak(samples(tone, SampleRate / 10, false)), 0);
}

TEST(ToneGenerator, RampsUpWithoutAClickAndFallsToSilenceWithinTheRamp)
{
    ToneGenerator tone(700, SampleRate);
    const std::vector<std::int16_t> rising = samples(tone, RampSamples, true);
    for (int i = 0; i < RampSamples; ++i)
        EXPECT_LE(std::abs(int(rising[i])), FullLoudness * (i + 1) / RampSamples + 1) << "sample " << i;
    // Ten more milliseconds with the key down, so the fall starts from the full tone.
    samples(tone, SampleRate / 100, true);
    const std::vector<std::int16_t> falling = samples(tone, 2 * RampSamples, false);
    EXPECT_GT(peak(falling), 0) << "the tone fades rather than stopping dead";
    // After one ramp's worth of samples with the key up, the output is exactly zero.
    EXPECT_EQ(peak(falling, RampSamples), 0);
}

TEST(ToneGenerator, PeriodAfterPeriodIsOneUnbrokenWave)
{
    ToneGenerator whole(700, SampleRate);
    ToneGenerator inPeriods(700, SampleRate);
    const std::vector<std::int16_t> expected = samples(whole, 48 * 10, true);
    std::vector<std::int16_t> joined;
    for (int period = 0; period < 10; ++period) {
        const std::vector<std::int16_t> next = samples(inPeriods, 48, true);
        joined.insert(joined.end(), next.begin(), next.end());
    }
    // Ten fills of 48 samples must equal one fill of 480, so phase and ramp carry over from call
    // to call.
    EXPECT_EQ(joined, expected);
}

} // namespace
