#include "DecodedAudio.h"
#include "KeyedAlphabet.h"
#include "KeyedTone.h"
#include "TextScore.h"
#include "platform/port/virtual/MorsePlayer.h"
#include "tone/ToneEvidence.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 8000;
constexpr double PitchHz = 650;
const QString Text = QStringLiteral("cq cq de vk7xyz 599 tu the quick brown fox jumps over 12345 67890");

KeyedToneOptions keyedAt(double wordsPerMinute)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.pitchHz = PitchHz;
    options.wordsPerMinute = wordsPerMinute;
    options.amplitude = 0.3;
    return options;
}

QString read(const KeyedAlphabet& alphabet, const std::vector<float>& samples, std::optional<double> pitchHz = PitchHz)
{
    return alphabet.spelled(decodedAudio(alphabet.tree(), samples, Rate, pitchHz)).simplified();
}

class CleanAudio : public testing::TestWithParam<double> {};

// From the first character, at the pitch given: the opening is read again once the speed is known.
TEST_P(CleanAudio, IsReadExactly)
{
    const KeyedAlphabet alphabet;
    const QString sent = QStringLiteral("cq de vk7xyz 599 tnx 12345 67890");
    EXPECT_EQ(read(alphabet, keyedTone(sent, keyedAt(GetParam())).samples).toStdString(), sent.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Speeds, CleanAudio, testing::Values(10.0, 20.0, 40.0),
                         [](const testing::TestParamInfo<double>& info) { return "Wpm" + std::to_string(static_cast<int>(info.param)); });

// The tone searched for: the first word goes to finding it, the rest is exact.
TEST(CleanAudioAtAPitchSearchedFor, IsReadExactlyAfterTheFirstWord)
{
    const KeyedAlphabet alphabet;
    const QString text = read(alphabet, keyedTone(Text, keyedAt(25)).samples, std::nullopt);
    EXPECT_EQ(characterErrorRates(Text, text).afterFirstWord, 0) << text.toStdString();
}

struct HardAudio {
    const char* name;
    double snrDecibels;
    std::optional<double> fadingHz;
    double errorRateAtMost;
};

class HardAudioRead : public testing::TestWithParam<HardAudio> {};

// Where deciding each sample as tone or not and timing the edges loses about half the text (a
// signal at -10 dB), or whole words in each fade.
TEST_P(HardAudioRead, StaysWithinItsErrorRate)
{
    const KeyedAlphabet alphabet;
    KeyedToneOptions options = keyedAt(20);
    options.snrDecibels = GetParam().snrDecibels;
    options.fadingHz = GetParam().fadingHz;
    double errors = 0;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        options.seed = seed;
        const QString text = read(alphabet, keyedTone(Text, options).samples, std::nullopt);
        errors += characterErrorRates(Text, text).afterFirstWord / 3;

    }
    EXPECT_LE(errors, GetParam().errorRateAtMost);
}

INSTANTIATE_TEST_SUITE_P(Conditions, HardAudioRead,
                         testing::Values(HardAudio{"Minus10Decibels", -10, std::nullopt, 0.2},
                                         HardAudio{"FadingAtHalfAHertz", 3, 0.5, 0.2}),
                         [](const testing::TestParamInfo<HardAudio>& info) { return std::string(info.param.name); });

// 18 WPM, then without a pause 32 WPM: the first two words at the new speed may err, not the rest.
TEST(SpeedJump, IsFollowedWithinTwoWords)
{
    const KeyedAlphabet alphabet;
    const QString slow = QStringLiteral("cq de vk7xyz vk7xyz k");
    const QString fast = QStringLiteral("r tu 599 599 the quick brown fox jumps over 12345 67890");
    KeyedToneOptions options = keyedAt(18);
    options.trailingSilenceSeconds = 0;
    std::vector<float> samples = keyedTone(slow, options).samples;
    options = keyedAt(32);
    options.leadingSilenceSeconds = 0;
    const std::vector<float> after = keyedTone(fast, options).samples;
    samples.insert(samples.end(), after.begin(), after.end());

    const QString text = read(alphabet, samples);
    ASSERT_TRUE(text.startsWith(slow)) << text.toStdString();
    const QString afterTwoWords = fast.section(QLatin1Char(' '), 2);
    EXPECT_TRUE(text.endsWith(afterTwoWords)) << text.toStdString();
}

// Frames of a clean signal keyed at 30 WPM for a minute, many times the decoder's window: every character is given within a
// second and a half of its end, and the text read is the text sent throughout.
TEST(LongStream, GivesEachCharacterWithinTheLag)
{
    const KeyedAlphabet alphabet;
    MorsePlayback playback;
    playback.wordsPerMinute = 30;
    for (int pass = 0; pass < 5; ++pass)
        playback.text += Text + QLatin1Char(' ');
    SequenceDecoder decoder(alphabet.tree(), Rate);
    const auto frameSamples = static_cast<std::int64_t>(ToneEvidence::frameLengthAt(Rate));
    std::vector<DecodedCharacter> decoded;
    std::int64_t sample = 0;
    double seconds = 0;
    for (const MorseTone& tone : morseTones(playback)) {
        seconds += tone.seconds;
        for (; static_cast<double>(sample + frameSamples / 2) < seconds * Rate; sample += frameSamples)
            decoder.add({sample, tone.mark ? 3.0 : 0.0, 3}, decoded);
    }
    decoder.finish(decoded);

    EXPECT_EQ(alphabet.spelled(decoded).simplified().toStdString(), playback.text.simplified().toStdString());
    for (std::size_t at = 0; at + 1 < decoded.size(); ++at)
        ASSERT_LE(decoded[at].decidedSample - decoded[at].endSample, 3 * Rate / 2) << "character " << at;
}

} // namespace
