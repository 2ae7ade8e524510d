#include "KeyedTone.h"
#include "tone/ToneEvidence.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 8000;
constexpr double PitchHz = 650;

class EvidenceLevels : public testing::TestWithParam<double> {};

// The signal's power over the noise's in a frame, as tracked at the end of a few words of a keyed
// tone in noise, is the keyed tone's within 1.5 dB, weak or strong: the levels follow each other without
// drifting up on the noise in each frame's power.
TEST_P(EvidenceLevels, TrackTheSignalToNoiseRatio)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.pitchHz = PitchHz;
    options.amplitude = 0.3;
    options.snrDecibels = GetParam();
    const KeyedTone tone = keyedTone(QStringLiteral("paris paris paris paris paris paris"), options);
    ToneEvidence evidence(Rate);
    const double noise = keyedNoiseDeviation(options);
    evidence.setNoise(noise * noise);
    std::vector<ToneFrame> frames;
    const auto lastMarkEnd = static_cast<std::size_t>(tone.marks.back().end);
    double trackedAtTheEnd = 0;
    for (std::size_t at = 0; at < tone.samples.size(); ++at) {
        evidence.add(tone.samples[at], static_cast<std::int64_t>(at), PitchHz, frames);
        if (at == lastMarkEnd)
            trackedAtTheEnd = evidence.signalToNoise();
    }

    const auto frame = static_cast<double>(ToneEvidence::frameLengthAt(Rate));
    const double tonePower = std::pow(options.amplitude * frame / 2, 2);
    const double expected = 10 * std::log10(tonePower / (frame * noise * noise));
    EXPECT_NEAR(10 * std::log10(trackedAtTheEnd), expected, 1.5);
    EXPECT_NEAR(std::norm(frames.back().heard), 1, 1) << "a frame of noise alone on the noise's scale";
}

INSTANTIATE_TEST_SUITE_P(Ratios, EvidenceLevels, testing::Values(-10.0, -4.0),
                         [](const testing::TestParamInfo<double>& info) { return "Minus" + std::to_string(static_cast<int>(-info.param)) + "Decibels"; });

} // namespace
