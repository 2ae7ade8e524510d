#include "KeyedTone.h"
#include "tone/ToneDetector.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 8000;

std::vector<ToneEdge> analysed(ToneDetector& detector, const std::vector<float>& samples, std::size_t block = 400)
{
    std::vector<ToneEdge> edges;
    for (std::size_t at = 0; at < samples.size(); at += block)
        detector.analyse(samples.data() + at, std::min(block, samples.size() - at), edges);
    return edges;
}

// The marks found, each a rise then a fall, in order.
std::vector<KeyedMark> marksOf(const std::vector<ToneEdge>& edges)
{
    std::vector<KeyedMark> marks;
    for (std::size_t at = 0; at < edges.size(); ++at) {
        EXPECT_EQ(edges[at].mark, at % 2 == 0) << "change " << at;
        if (at % 2 == 1)
            marks.push_back({edges[at - 1].sample, edges[at].sample});
    }
    return marks;
}

KeyedTone keyed(const QString& text, double pitchHz, std::optional<double> snrDecibels = std::nullopt)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.pitchHz = pitchHz;
    options.snrDecibels = snrDecibels;
    return keyedTone(text, options);
}

struct Speed {
    const char* name;
    double wordsPerMinute;
};

class CleanKeying : public testing::TestWithParam<Speed> {};

// Once the first word has taught the detector the speed, every mark keeps its place and length.
TEST_P(CleanKeying, PutsEachChangeWhereTheKeyingChanged)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.wordsPerMinute = GetParam().wordsPerMinute;
    const KeyedTone tone = keyedTone(QStringLiteral("paris vk7 morse 0123"), options);
    ToneDetector detector({Rate, std::nullopt});
    const std::vector<KeyedMark> found = marksOf(analysed(detector, tone.samples));

    // The tone is searched for during the first word: the marks after it, one for one.
    const std::size_t firstWordMarks = 14;
    const std::size_t missed = tone.marks.size() - found.size();
    ASSERT_LT(missed, firstWordMarks);
    const std::int64_t within = 2 * Rate / 1000;
    for (std::size_t at = firstWordMarks; at < tone.marks.size(); ++at) {
        EXPECT_NEAR(found[at - missed].begin, tone.marks[at].begin, within) << "mark " << at;
        EXPECT_NEAR(found[at - missed].end, tone.marks[at].end, within) << "mark " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, CleanKeying,
                         testing::Values(Speed{"Wpm15", 15}, Speed{"Wpm30", 30}),
                         [](const testing::TestParamInfo<Speed>& info) { return std::string(info.param.name); });

struct SpeedJump {
    const char* name;
    double fromWpm;
    double toWpm;
};

// The first text keyed at one speed, then the second straight after at the other, at +10 dB.
KeyedTone speedJump(const SpeedJump& jump, const QString& before, const QString& after)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.snrDecibels = 10;
    options.wordsPerMinute = jump.fromWpm;
    options.trailingSilenceSeconds = 0;
    KeyedTone tone = keyedTone(before, options);
    options.wordsPerMinute = jump.toWpm;
    options.leadingSilenceSeconds = 0.0;
    options.trailingSilenceSeconds = 0.5;
    options.seed = 2;
    const KeyedTone second = keyedTone(after, options);
    const auto offset = static_cast<std::int64_t>(tone.samples.size());
    for (const KeyedMark& mark : second.marks)
        tone.marks.push_back({mark.begin + offset, mark.end + offset});
    tone.samples.insert(tone.samples.end(), second.samples.begin(), second.samples.end());
    return tone;
}

class SpeedJumps : public testing::TestWithParam<SpeedJump> {};

// Whatever the jump, once two words of the new speed have been heard every mark keeps its place
// and length: a filter sized to a slower sender must not run the faster one's marks together.
TEST_P(SpeedJumps, FollowsTheNewSpeedWithinTwoWords)
{
    const QString before = QStringLiteral("paris vk7 morse test ");
    const QString learning = QStringLiteral("cq de ");
    const KeyedTone tone = speedJump(GetParam(), before, learning + QStringLiteral("vk7xyz 5nn tu 73 qrz bk"));
    ToneDetector detector({Rate, std::nullopt});
    const std::vector<KeyedMark> found = marksOf(analysed(detector, tone.samples));

    const std::size_t firstScored = keyed(before + learning, 650).marks.size();
    const std::int64_t within = std::llround(1.2 / GetParam().toWpm * Rate / 5);
    const auto scored = std::find_if(found.begin(), found.end(), [&](const KeyedMark& mark) {
        return mark.end > tone.marks[firstScored].begin - within;
    });
    ASSERT_EQ(static_cast<std::size_t>(found.end() - scored), tone.marks.size() - firstScored);
    for (std::size_t at = firstScored; at < tone.marks.size(); ++at) {
        const KeyedMark& mark = scored[static_cast<std::ptrdiff_t>(at - firstScored)];
        EXPECT_NEAR(mark.begin, tone.marks[at].begin, within) << "mark " << at;
        EXPECT_NEAR(mark.end, tone.marks[at].end, within) << "mark " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Jumps, SpeedJumps,
                         testing::Values(SpeedJump{"From18To32", 18, 32}, SpeedJump{"From32To18", 32, 18},
                                         SpeedJump{"From12To40", 12, 40}, SpeedJump{"From40To12", 40, 12},
                                         SpeedJump{"From6To60", 6, 60}),
                         [](const testing::TestParamInfo<SpeedJump>& info) { return std::string(info.param.name); });

class ToneSearch : public testing::TestWithParam<double> {};

TEST_P(ToneSearch, FindsTheToneWithinAHertz)
{
    const double pitchHz = GetParam();
    ToneDetector detector({Rate, std::nullopt});
    analysed(detector, keyed(QStringLiteral("paris paris"), pitchHz, 10.0).samples);
    const std::vector<ToneSpectrum> spectra = detector.takeSpectra();
    ASSERT_FALSE(spectra.empty());
    ASSERT_TRUE(spectra.back().pitchHz);
    EXPECT_NEAR(*spectra.back().pitchHz, pitchHz, 1.0);
}

// The band's ends included: a tone there peaks in a bin just outside it.
INSTANTIATE_TEST_SUITE_P(Pitches, ToneSearch, testing::Values(300.0, 400.0, 700.0, 1100.0, 1200.0),
                         [](const testing::TestParamInfo<double>& info) { return "Hz" + std::to_string(static_cast<int>(info.param)); });

struct Listening {
    const char* name;
    std::optional<double> pitchHz;
};

class NoiseAlone : public testing::TestWithParam<Listening> {};

TEST_P(NoiseAlone, KeysNothing)
{
    // Eight seconds of noise as loud in 2500 Hz as a tone would be, and no tone.
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.snrDecibels = 0;
    options.leadingSilenceSeconds = 8;
    const std::vector<float> noise = keyedTone(QString(), options).samples;
    ToneDetector detector({Rate, GetParam().pitchHz});
    EXPECT_TRUE(analysed(detector, noise).empty());
    // Decided up to the longest filter's delay, or all of it while no tone has been found.
    EXPECT_GE(detector.decidedUntil(), static_cast<std::int64_t>(noise.size()) - Rate / 10);
}

INSTANTIATE_TEST_SUITE_P(Pitches, NoiseAlone,
                         testing::Values(Listening{"Searched", std::nullopt}, Listening{"Given", 700.0}),
                         [](const testing::TestParamInfo<Listening>& info) { return std::string(info.param.name); });

// Through noise as loud as the tone in about 600 Hz, once the first word has taught the levels
// and the speed, no mark is lost, split or added, and each lies within a third of a dit.
TEST(ToneDetector, HoldsEachMarkAtMinusSixDecibels)
{
    const KeyedTone tone = keyed(QStringLiteral("paris vk7 morse"), 650, -6.0);
    ToneDetector detector({Rate, 650.0});
    const std::vector<KeyedMark> found = marksOf(analysed(detector, tone.samples));
    const std::size_t firstWordMarks = 14;
    const std::int64_t within = 20 * Rate / 1000;
    const auto afterFirstWord = std::find_if(found.begin(), found.end(), [&](const KeyedMark& mark) {
        return mark.begin >= tone.marks[firstWordMarks].begin - within;
    });
    ASSERT_EQ(static_cast<std::size_t>(found.end() - afterFirstWord), tone.marks.size() - firstWordMarks);
    for (std::size_t at = firstWordMarks; at < tone.marks.size(); ++at) {
        const KeyedMark& mark = afterFirstWord[static_cast<std::ptrdiff_t>(at - firstWordMarks)];
        EXPECT_NEAR(mark.begin, tone.marks[at].begin, within) << "mark " << at;
        EXPECT_NEAR(mark.end, tone.marks[at].end, within) << "mark " << at;
    }
}

// A tone keyed as the marks say, its pitch moving evenly from one to the other.
std::vector<float> driftingTone(const KeyedTone& keying, double fromHz, double toHz)
{
    std::vector<float> samples(keying.samples.size());
    double phase = 0;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        const double hz = fromHz + (toHz - fromHz) * static_cast<double>(at) / static_cast<double>(samples.size());
        phase += 2 * M_PI * hz / Rate;
        samples[at] = static_cast<float>(std::sin(phase));
    }
    std::vector<float> keyed(samples.size());
    for (const KeyedMark& mark : keying.marks)
        for (std::int64_t at = mark.begin; at < mark.end; ++at)
            keyed[static_cast<std::size_t>(at)] = 0.5F * samples[static_cast<std::size_t>(at)];
    return keyed;
}

TEST(ToneDetector, FollowsAGivenPitchThroughASlowDrift)
{
    const KeyedTone keying = keyed(QStringLiteral("paris paris paris paris"), 700);
    ToneDetector detector({Rate, 700.0});
    const std::vector<KeyedMark> found = marksOf(analysed(detector, driftingTone(keying, 700, 730)));

    const std::vector<ToneSpectrum> spectra = detector.takeSpectra();
    ASSERT_TRUE(spectra.back().pitchHz);
    EXPECT_NEAR(*spectra.back().pitchHz, 730, 5);
    EXPECT_EQ(found.size(), keying.marks.size());
}

// Whatever the blocks, no change is given before a sample already said to be decided.
TEST(ToneDetector, NeverGivesAChangeBeforeWhatItSaidWasDecided)
{
    const KeyedTone tone = keyed(QStringLiteral("paris 5nn tu"), 650, -3.0);
    ToneDetector detector({Rate, std::nullopt});
    std::vector<ToneEdge> edges;
    std::int64_t decided = 0;
    std::size_t block = 1;
    for (std::size_t at = 0; at < tone.samples.size(); at += block, block = block * 7 % 1009) {
        const std::size_t before = edges.size();
        detector.analyse(tone.samples.data() + at, std::min(block, tone.samples.size() - at), edges);
        for (std::size_t given = before; given < edges.size(); ++given)
            EXPECT_GE(edges[given].sample, decided) << "change " << given;
        EXPECT_GE(detector.decidedUntil(), decided);
        decided = detector.decidedUntil();
        EXPECT_LE(decided, static_cast<std::int64_t>(std::min(at + block, tone.samples.size())));
    }
    EXPECT_FALSE(edges.empty());
}

TEST(ToneDetector, GivesASpectrumEachHalfWindowWithTheToneAtItsLevel)
{
    std::vector<float> samples(2 * Rate);
    for (std::size_t at = 0; at < samples.size(); ++at)
        samples[at] = static_cast<float>(0.5 * std::sin(2 * M_PI * 700 * static_cast<double>(at) / Rate));
    ToneDetector detector({Rate, std::nullopt});
    analysed(detector, samples);
    const std::vector<ToneSpectrum> spectra = detector.takeSpectra();

    // 85 ms is 680 samples at this rate: windows of 512, one each 256.
    EXPECT_NEAR(static_cast<double>(spectra.size()), static_cast<double>(samples.size()) / 256, 2);
    for (const ToneSpectrum& spectrum : spectra) {
        EXPECT_GE(spectrum.lowHz, 200);
        EXPECT_LE(spectrum.highHz, 1500);
        ASSERT_GT(spectrum.decibels.size(), 1U);
        const double step = (spectrum.highHz - spectrum.lowHz) / static_cast<double>(spectrum.decibels.size() - 1);
        const auto highest = std::max_element(spectrum.decibels.begin(), spectrum.decibels.end());
        EXPECT_NEAR(spectrum.lowHz + step * static_cast<double>(highest - spectrum.decibels.begin()), 700, step);
        // A tone of half full scale, less what falls between bins.
        EXPECT_NEAR(*highest, -6.0, 1.5);
    }
    EXPECT_TRUE(detector.takeSpectra().empty());
}

} // namespace
