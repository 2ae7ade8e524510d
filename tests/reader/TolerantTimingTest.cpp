#include "ReaderRig.h"

#include "platform/port/virtual/MorsePlayer.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double SamplesPerSecond = 1e9 / Reader::SampleNanoseconds;
// A dit at 20 WPM, in the reader's samples.
constexpr long Unit20Wpm = 24'000;

// The edits (insert, delete, replace) that turn the end of what was read into the expected text:
// what was read before it is free, as the reader learns the speed on the first words.
int editsToTheEnd(const QString& read, const QString& expected)
{
    std::vector<int> row(static_cast<std::size_t>(read.size()) + 1, 0);
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= read.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            row[static_cast<std::size_t>(j)] = std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1,
                                                         diagonal + (expected[i - 1] == read[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The text from its fourth word on, lower case, blanks as one.
QString fromTheFourthWord(const QString& text)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.mid(3).join(QLatin1Char(' '));
}

struct RoughFist {
    const char* name;
    double wordsPerMinute;
    double evenJitter;
    double gaussianJitter;
    std::uint32_t seed;
};

class TolerantTiming : public ::testing::TestWithParam<RoughFist> {};

// A sender whose every element and gap spreads by a fifth still reads with few errors: the
// thresholds sit between the clusters of dits and dahs, not at twice the shortest mark.
TEST_P(TolerantTiming, ReadsARoughFistWithFewErrorsOnceTheSpeedIsLearnt)
{
    const RoughFist& fist = GetParam();
    MorsePlayback playback;
    playback.text = QStringLiteral("cq de dl1abc the quick brown fox jumps over the lazy dog 73 es gl "
                                   "now is the time for all good men to come to the aid of the party");
    playback.wordsPerMinute = fist.wordsPerMinute;
    playback.jitter = fist.evenJitter;
    playback.gaussianJitter = fist.gaussianJitter;
    playback.seed = fist.seed;
    ReaderRig rig(morseRuns(playback, SamplesPerSecond));
    rig.reader.setTolerantTiming(true);
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    const QString expected = fromTheFourthWord(playback.text);
    const QString read = QString::fromLatin1(rig.body()).simplified();
    EXPECT_LE(editsToTheEnd(read, expected), expected.size() / 10) << "read:     " << read.toStdString()
                                                                   << "\nexpected: " << expected.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fists, TolerantTiming,
                         ::testing::Values(RoughFist{"Steady20", 20, 0, 0, 1}, RoughFist{"Steady6", 6, 0, 0, 1},
                                           RoughFist{"Steady60", 60, 0, 0, 1},
                                           RoughFist{"Gauss20Percent20Wpm", 20, 0, 0.2, 1},
                                           RoughFist{"Gauss20PercentOtherSeed", 20, 0, 0.2, 7},
                                           RoughFist{"Gauss20Percent35Wpm", 35, 0, 0.2, 3},
                                           RoughFist{"Even20Percent25Wpm", 25, 0.2, 0, 5}),
                         [](const ::testing::TestParamInfo<RoughFist>& info) { return std::string(info.param.name); });

struct SpeedJump {
    const char* name;
    double fromWpm;
    double toWpm;
};

class TolerantSpeedJump : public ::testing::TestWithParam<SpeedJump> {};

// A sender who jumps to another speed mid-text, either way and by up to three or more times,
// reads without an error once two words of the new speed have been heard: the dah of a sender
// three times faster is as long as the old dit, and must not pass for one.
TEST_P(TolerantSpeedJump, ReadsCleanAfterTwoWordsOfTheNewSpeed)
{
    MorsePlayback playback;
    playback.text = QStringLiteral("cq de dl1abc the quick brown fox ");
    playback.wordsPerMinute = GetParam().fromWpm;
    std::vector<InputRun> runs = morseRuns(playback, SamplesPerSecond);
    const QString learning = QStringLiteral("now is ");
    const QString scored = QStringLiteral("the time for all good men 73 es gl bk");
    playback.text = learning + scored;
    playback.wordsPerMinute = GetParam().toWpm;
    const std::vector<InputRun> after = morseRuns(playback, SamplesPerSecond);
    runs.insert(runs.end(), after.begin(), after.end());
    ReaderRig rig(runs);
    rig.reader.setTolerantTiming(true);
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    const QString read = QString::fromLatin1(rig.body()).simplified();
    EXPECT_EQ(editsToTheEnd(read, scored), 0) << "read: " << read.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jumps, TolerantSpeedJump,
                         ::testing::Values(SpeedJump{"From18To32", 18, 32}, SpeedJump{"From32To18", 32, 18},
                                           SpeedJump{"From12To40", 12, 40}, SpeedJump{"From40To12", 40, 12}),
                         [](const ::testing::TestParamInfo<SpeedJump>& info) { return std::string(info.param.name); });

// PARIS at 20 WPM, then what is given, then PARIS again.
std::vector<InputRun> parisAround(std::vector<InputRun> middle)
{
    Keying keying(Unit20Wpm);
    for (int word = 0; word < 4; ++word)
        keying.word(".--. .- .-. .. ...");
    for (const InputRun& run : middle)
        keying.then(run);
    for (int word = 0; word < 3; ++word)
        keying.word(".--. .- .-. .. ...");
    return keying.runs;
}

struct Disturbance {
    const char* name;
    std::vector<InputRun> runs;
    const char* expectedAfter;
};

class TolerantDisturbance : public ::testing::TestWithParam<Disturbance> {};

// One stray mark of a single sample, or a dropout inside a dah, neither halves the thresholds nor
// breaks a character: what follows reads as before.
TEST_P(TolerantDisturbance, LeavesTheFollowingWordsIntact)
{
    ReaderRig rig(parisAround(GetParam().runs));
    rig.reader.setTolerantTiming(true);
    rig.reader.ReadMorse_Click();

    rig.readToTheEnd();

    EXPECT_TRUE(rig.body().endsWith(GetParam().expectedAfter)) << rig.body().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TolerantDisturbance,
    ::testing::Values(
        // A click in the word gap, then three words more.
        Disturbance{"OneSampleMark", {{false, 3 * Unit20Wpm}, {true, 1}, {false, 7 * Unit20Wpm}},
                    "paris paris paris paris paris paris paris "},
        // "T" keyed with a 1 ms gap in its dah.
        Disturbance{"DropoutInADah",
                    {{true, 1 * Unit20Wpm}, {false, 400}, {true, 2 * Unit20Wpm}, {false, 7 * Unit20Wpm}},
                    "paris paris paris paris t paris paris paris "}),
    [](const ::testing::TestParamInfo<Disturbance>& info) { return std::string(info.param.name); });

} // namespace
