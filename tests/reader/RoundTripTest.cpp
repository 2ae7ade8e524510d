#include "ReaderRig.h"

#include "platform/port/virtual/MorsePlayer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The rig's input counts runs in the reader's samples.
constexpr double SamplesPerSecond = 1e9 / Reader::SampleNanoseconds;
static_assert(ScriptedInput::SampleNanoseconds == Reader::SampleNanoseconds, "runs are in the reader's samples");

struct RoundTripCase {
    const char* name;
    const char* text;
    double wordsPerMinute;
    double jitter;
};

// The second half of the text's words, as the reader writes them: lower case, one blank after each.
QString secondHalf(const QString& text)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.mid(words.size() / 2).join(QLatin1Char(' ')) + QLatin1Char(' ');
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ThePlayedTextIsReadBackOnceTheSpeedIsLearnt)
{
    const RoundTripCase& trip = GetParam();
    MorsePlayback playback;
    playback.text = QString::fromLatin1(trip.text);
    playback.wordsPerMinute = trip.wordsPerMinute;
    playback.jitter = trip.jitter;
    ReaderRig rig(morseRuns(playback, SamplesPerSecond));
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    const QString read = QString::fromLatin1(rig.body());
    const QString expected = secondHalf(playback.text);
    if (trip.jitter == 0) {
        EXPECT_TRUE(read.endsWith(expected)) << "read:     " << read.toStdString() << "\nexpected: " << expected.toStdString();
    } else {
        // An uneven word gap may fall short of seven shortest marks and join two words;
        // the characters themselves must all come through.
        EXPECT_TRUE(withoutBlanks(read).endsWith(withoutBlanks(expected)))
            << "read:     " << read.toStdString() << "\nexpected: " << expected.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Paris20", "PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS", 20, 0},
        // The slowest speed of the program's scales, from the start values on.
        RoundTripCase{"Paris6", "PARIS PARIS PARIS PARIS", 6, 0},
        RoundTripCase{"Pangram30", "The quick brown fox jumps over the lazy dog 0123456789", 30, 0},
        RoundTripCase{"Signs15", "cq cq de velkor = rst 599 / qth: home, op \"ann\" (k) ok? 73 - it's 5+3. ar", 15, 0},
        RoundTripCase{"Uneven25", "Now is the time for all good men to come to the aid of the party", 25, 0.1},
        RoundTripCase{"VeryUneven40", "Pack my box with five dozen liquor jugs and seal it tight", 40, 0.2}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

} // namespace
