/*
 * Tests Morse keying built from a playback of text, words per minute, jitter, Gaussian jitter and
 * seed. morseRuns turns a playback into alternating mark and space runs counted in reads at a
 * given rate, and morseTones gives each tone's length in seconds. MorsePlayer plays either a
 * playback's own text or a PlayText source, handing out InputEdge changes one at a time from
 * nextChange. The helpers sample those changes back into levels so that a player can be compared
 * with runs keyed in one pass. GeneratedText is an endless source that counts what it serves, to
 * bound how far the player reads ahead; PlayFile opens a file as such a source and reports the
 * errno of a failed open.
 */
#include "platform/port/virtual/MorsePlayer.h"
#include "platform/port/virtual/MorsePlayerCodes.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sets only the fields these tests vary; gaussianJitter keeps whatever MorsePlayback starts it at.
MorsePlayback playbackOf(const char* text, double wordsPerMinute, double jitter = 0, std::uint32_t seed = 1)
{
    MorsePlayback playback;
    playback.text = QString::fromLatin1(text);
    playback.wordsPerMinute = wordsPerMinute;
    playback.jitter = jitter;
    playback.seed = seed;
    return playback;
}

// Runs of whole units, mark first, alternating: how the text is keyed.
std::vector<InputRun> unitRuns(const std::vector<long>& units, long samplesPerUnit)
{
    // For example {1, 1, 3} at 60000 reads a unit gives a mark of 60000, a space of 60000 and a
    // mark of 180000.
    std::vector<InputRun> runs;
    bool mark = true;
    for (const long count : units) {
        runs.push_back({mark, count * samplesPerUnit});
        mark = !mark;
    }
    return runs;
}

// The four-iterator std::equal also requires equal lengths, so a missing or extra run fails the
// comparison.
bool sameRuns(const std::vector<InputRun>& a, const std::vector<InputRun>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const InputRun& x, const InputRun& y) {
        return x.mark == y.mark && x.samples == y.samples;
    });
}

long totalSamples(const std::vector<InputRun>& runs)
{
    long total = 0;
    for (const InputRun& run : runs)
        total += run.samples;
    return total;
}

// The runs are dit 1, dah 3, 1 between elements, 3 between letters and 7 after the word; they add
// to 50 units, and the final word gap is keyed even at the end of the text.
TEST(MorseRuns, KeyParisInFiftyUnits)
{
    // 20 WPM is 60 ms a unit, 60,000 reads at a million a second.
    const auto runs = morseRuns(playbackOf("PARIS", 20), 1e6);

    const std::vector<long> paris = {
        1, 1, 3, 1, 3, 1, 1, 3, // P .--.
        1, 1, 3, 3,             // A .-
        1, 1, 3, 1, 1, 3,       // R .-.
        1, 1, 1, 3,             // I ..
        1, 1, 1, 1, 1, 7,       // S ... and the word gap
    };
    EXPECT_TRUE(sameRuns(runs, unitRuns(paris, 60000)));
    EXPECT_EQ(totalSamples(runs), 50 * 60000);
}

// Lower case keys as upper case, any run of blanks and line ends is one word gap, and unknown
// characters are dropped without leaving a gap. Text with nothing keyable gives no runs at all,
// not even a gap.
TEST(MorseRuns, TreatCaseBlanksAndUnknownCharactersAlike)
{
    const auto expected = morseRuns(playbackOf("SOS SOS", 12), 1e6);
    for (const char* text : {"sos sos", "  SOS \r\n\t SOS\n", "S#O~S SOS"})
        EXPECT_TRUE(sameRuns(morseRuns(playbackOf(text, 12), 1e6), expected)) << text;
    EXPECT_TRUE(morseRuns(playbackOf("", 12), 1e6).empty());
    EXPECT_TRUE(morseRuns(playbackOf(" #~ ", 12), 1e6).empty());
}

// Each jittered run keeps its kind and stays within 20% of its steady length. At least one must
// move by more than a hundredth of a unit (600 reads), so the jitter is really applied. The same
// seed repeats the runs exactly and another seed does not.
TEST(MorseRuns, JitterStaysWithinItsFractionAndRepeatsWithTheSeed)
{
    const long unit = 60000;
    const auto steady = morseRuns(playbackOf("the quick brown fox", 20), 1e6);
    const auto uneven = morseRuns(playbackOf("the quick brown fox", 20, 0.2, 7), 1e6);

    ASSERT_EQ(uneven.size(), steady.size());
    bool anyChanged = false;
    for (std::size_t index = 0; index < steady.size(); ++index) {
        EXPECT_EQ(uneven[index].mark, steady[index].mark);
        const double nominal = static_cast<double>(steady[index].samples);
        // One read either way for rounding.
        EXPECT_LE(std::abs(uneven[index].samples - nominal), 0.2 * nominal + 1) << index;
        anyChanged = anyChanged || std::abs(uneven[index].samples - nominal) > unit / 100;
    }
    EXPECT_TRUE(anyChanged);
    EXPECT_TRUE(sameRuns(morseRuns(playbackOf("the quick brown fox", 20, 0.2, 7), 1e6), uneven));
    EXPECT_FALSE(sameRuns(morseRuns(playbackOf("the quick brown fox", 20, 0.2, 8), 1e6), uneven));
}

// Each tone's length against its length without jitter.
std::vector<double> stretches(const MorsePlayback& uneven)
{
    // Both jitters are zeroed on a copy so the ratio isolates the stretch; pairing stops at the
    // shorter list of tones.
    MorsePlayback steady = uneven;
    steady.jitter = 0;
    steady.gaussianJitter = 0;
    const auto nominal = morseTones(steady);
    const auto tones = morseTones(uneven);
    std::vector<double> factors;
    for (std::size_t index = 0; index < tones.size() && index < nominal.size(); ++index)
        factors.push_back(tones[index].seconds / nominal[index].seconds);
    return factors;
}

// The factors' mean is near 1 and their standard deviation near the asked 0.1, and a factor above
// 1.25 shows the draws are not cut off at 2.5 sigma. At a spread of 0.9 many draws fall below
// zero, and the smallest factor is then exactly ShortestStretch, the floor.
TEST(MorseTones, GaussianJitterSpreadsAsANormalDrawWithOutliersAndAFloor)
{
    const char* text = "the quick brown fox jumps over the lazy dog 0123456789 pack my box with five dozen jugs";
    MorsePlayback playback = playbackOf(text, 20);
    playback.gaussianJitter = 0.1;
    const auto factors = stretches(playback);

    double sum = 0;
    double squares = 0;
    for (const double factor : factors) {
        sum += factor;
        squares += factor * factor;
    }
    const double mean = sum / static_cast<double>(factors.size());
    // Population standard deviation, sqrt(E[x squared] minus mean squared).
    const double spread = std::sqrt(squares / static_cast<double>(factors.size()) - mean * mean);
    EXPECT_NEAR(mean, 1, 0.02);
    EXPECT_NEAR(spread, 0.1, 0.02);
    EXPECT_GT(*std::max_element(factors.begin(), factors.end()), 1.25) << "outliers beyond 2.5 sigma";
    EXPECT_EQ(stretches(playback), factors) << "the seed repeats the draws";

    playback.gaussianJitter = 0.9;
    const auto wide = stretches(playback);
    EXPECT_DOUBLE_EQ(*std::min_element(wide.begin(), wide.end()), MorsePlayback::ShortestStretch);
}

TEST(MorseRuns, RoundingNeverDrifts)
{
    // 7 WPM at 1000 reads a second: 171.43 reads a unit, never a whole number.
    const auto runs = morseRuns(playbackOf("PARIS PARIS PARIS", 7), 1000);
    // Three words of 50 units at 1.2/7 seconds a unit and 1000 reads a second is lround(25714.29),
    // 25714 reads; rounding each run on its own would not add up to that.
    EXPECT_EQ(totalSamples(runs), std::lround(3 * 50 * 1.2 / 7 * 1000));
}

// Letters in either case, digits and signs have their codes; anything else has none. That the
// codes agree with the reader's decode table is checked beside that table.
TEST(InternationalMorse, GivesTheCodeOfEitherCaseAndNoneForOtherCharacters)
{
    EXPECT_STREQ(internationalMorse(QLatin1Char('q')), "--.-");
    EXPECT_STREQ(internationalMorse(QLatin1Char('@')), ".--.-.");
    EXPECT_EQ(internationalMorse(QLatin1Char('#')), nullptr);
    EXPECT_EQ(internationalMorse(QChar(0x00E9)), nullptr) << "e acute has no code of its own";
}

// The player's changes up to the time, points reached without a change left out.
std::vector<InputEdge> changesUntil(MorsePlayer& player, std::int64_t until)
{
    // Starts at space and drops changes that repeat the level held. The first change later than
    // the given time is taken from the player and lost, as is everything after it.
    std::vector<InputEdge> changes;
    bool level = false;
    for (std::optional<InputEdge> change; (change = player.nextChange()) && change->nanoseconds <= until;) {
        if (change->mark != level)
            changes.push_back(*change);
        level = change->mark;
    }
    return changes;
}

// The same changes, each within the given time of the other's.
bool sameChanges(const std::vector<InputEdge>& a, const std::vector<InputEdge>& b, std::int64_t within = 0)
{
    // Same number of changes, same marks in order, and each time within the tolerance of its
    // partner.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [within](const InputEdge& x, const InputEdge& y) {
        return x.mark == y.mark && std::abs(x.nanoseconds - y.nanoseconds) <= within;
    });
}

// At 1.2/1200 seconds a unit, E marks from 0 to 1 ms, spaces 7 ms, and is keyed again from 8 to 9
// ms; the next mark, at 16 ms, lies past the 15 ms limit.
TEST(MorsePlayer, KeysTheTextAtItsTimesAndRepeatsIt)
{
    // 1200 WPM: a unit of 1 ms. "E" is 1 unit of mark and 7 of space.
    MorsePlayer player(playbackOf("E", 1200));

    const std::vector<InputEdge> changes = changesUntil(player, 15'000'000);

    // Reading past the end of the text takes a sample or two.
    EXPECT_TRUE(sameChanges(changes, {{0, true}, {1'000'000, false}, {8'000'000, true}, {9'000'000, false}},
                            2 * ScriptedInput::SampleNanoseconds));
}

TEST(MorsePlayer, WithNothingToKeyStaysAtSpace)
{
    // Nothing in the text has a code, so over ten seconds no change ever reaches mark.
    MorsePlayer player(playbackOf("###", 20));
    EXPECT_TRUE(changesUntil(player, 10'000'000'000).empty());
}

// Text made as it is asked for: a stretch of filler, then the body over and over; endless
// unless an end is given. Counts what it hands out.
class GeneratedText : public PlayText {
public:
    // Positions below fillerLength give the filler; later ones give body characters by position
    // modulo the body length. With the default end of -1 the position, counting up from 0, never
    // meets it, so the text never ends.
    GeneratedText(QString body, long long fillerLength = 0, QChar filler = QChar(0), long long end = -1)
        : body_(std::move(body)), fillerLength_(fillerLength), filler_(filler), end_(end)
    {
    }

    std::size_t read(QChar* buffer, std::size_t capacity) override
    {
        std::size_t count = 0;
        for (; count < capacity && position_ != end_; ++count, ++position_)
            buffer[count] = position_ < fillerLength_ ? filler_ : body_[(position_ - fillerLength_) % body_.size()];
        // served adds up across rewinds, since rewind resets only the position.
        served += static_cast<long long>(count);
        largestRead = std::max(largestRead, count);
        return count;
    }

    bool rewind() override
    {
        position_ = 0;
        return true;
    }

    long long served = 0;
    std::size_t largestRead = 0;

private:
    QString body_;
    long long fillerLength_;
    QChar filler_;
    long long end_;
    long long position_ = 0;
};

// The level at each of so many samples from the start.
std::vector<bool> levels(MorsePlayer& player, long samples)
{
    // At each sample time, every change at or before it is applied before the level is recorded,
    // starting from space.
    std::vector<bool> seen;
    bool level = false;
    std::optional<InputEdge> change = player.nextChange();
    for (long sample = 0; sample < samples; ++sample) {
        for (; change && change->nanoseconds <= sample * ScriptedInput::SampleNanoseconds; change = player.nextChange())
            level = change->mark;
        seen.push_back(level);
    }
    return seen;
}

// The levels the runs give, sample for sample.
std::vector<bool> levels(const std::vector<InputRun>& runs)
{
    std::vector<bool> seen;
    for (const InputRun& run : runs)
        seen.insert(seen.end(), run.samples, run.mark);
    return seen;
}

// Reads per second of the scripted input, so that the runs are counted in the same samples the
// player is sampled at.
constexpr double SamplesPerSecond = 1e9 / ScriptedInput::SampleNanoseconds;

// The player reads "PARIS " without end, with both kinds of jitter and seed 3; the same playback
// written out as three words and keyed in one pass must give nearly the same levels, which holds
// only if the draws go on unbroken from block to block. After three words have been played, no
// more than two blocks may have been read.
TEST(MorsePlayer, PlaysAnEndlessTextAsItReadsIt)
{
    MorsePlayback timing = playbackOf("", 60, 0.2, 3);
    timing.gaussianJitter = 0.1;
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("PARIS "));
    GeneratedText& text = *owned;
    MorsePlayer player(std::move(owned), timing);

    MorsePlayback written = timing;
    written.text = QStringLiteral("PARIS PARIS PARIS ");
    const std::vector<bool> expected = levels(morseRuns(written, SamplesPerSecond));
    const std::vector<bool> played = levels(player, static_cast<long>(expected.size()));

    // The rounding of the runs may move a change by one sample.
    long differing = 0;
    for (std::size_t read = 0; read < expected.size(); ++read)
        differing += played[read] != expected[read] ? 1 : 0;
    EXPECT_LE(differing, 2 * 3 * 20) << "reads unlike the same words keyed in one pass";
    EXPECT_GT(std::count(played.begin(), played.end(), true), 0);
    EXPECT_LE(text.served, 2 * static_cast<long long>(MorseToneStream::BlockCharacters)) << "read ahead no further than a block";
}

struct FillerCase {
    const char* name;
    QChar filler;
};

class MorsePlayerPastFiller : public ::testing::TestWithParam<FillerCase> {};

// Megabytes of characters without a code (NUL bytes as /dev/zero gives, or blanks):
// read past a block a sample, the input at space, then the text is played.
TEST_P(MorsePlayerPastFiller, ReadsABlockASample)
{
    const long long blocks = 2000;
    const auto fillerLength = blocks * static_cast<long long>(MorseToneStream::BlockCharacters);
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("E"), fillerLength, GetParam().filler, fillerLength + 1);
    GeneratedText& text = *owned;
    MorsePlayer player(std::move(owned), playbackOf("", 1200));
    // Samples in a unit of 1 ms at 1200 words per minute.
    const long unit = 1'000'000 / ScriptedInput::SampleNanoseconds;

    const std::vector<bool> played = levels(player, blocks + 2 * unit);

    EXPECT_EQ(std::count(played.begin(), played.begin() + blocks, true), 0);
    EXPECT_LE(text.largestRead, MorseToneStream::BlockCharacters);
    EXPECT_EQ(std::count(played.begin() + blocks, played.end(), true), unit) << "then one dit";
    // The dit must already be sounding one sample after the filler runs out.
    EXPECT_TRUE(played[blocks + 1]);
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Fillers, MorsePlayerPastFiller,
                         ::testing::Values(FillerCase{"Nul", QChar(0)}, FillerCase{"Blanks", QLatin1Char(' ')}),
                         [](const auto& info) { return std::string(info.param.name); });

// An endless text with nothing to key must neither mark nor read without limit: over 1000 samples
// at most 1000 blocks are served.
TEST(MorsePlayer, AnEndlessTextWithNothingToKeyStaysAtSpaceReadingABlockASample)
{
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("#"));
    GeneratedText& text = *owned;
    MorsePlayer player(std::move(owned), playbackOf("", 20));
    const std::vector<bool> played = levels(player, 1000);
    EXPECT_EQ(std::count(played.begin(), played.end(), true), 0);
    EXPECT_LE(text.served, 1000LL * static_cast<long long>(MorseToneStream::BlockCharacters));
}

// The file's bytes are played at 600 words per minute with jitter 0.1 and the default seed 1; over
// three seconds the text is played through more than once and must give the same changes as the
// same bytes held in memory as Latin-1, including through each rewind of the file.
TEST(PlayFile, PlaysTheFileAsTheSameTextInMemoryPassAfterPass)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("play.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("cq de \xe9 k\r\n");
    file.close();

    int error = 0;
    std::unique_ptr<PlayFile> text = PlayFile::open(path, error);
    ASSERT_NE(text, nullptr);
    MorsePlayer filePlayer(std::move(text), playbackOf("", 600, 0.1));
    MorsePlayer memoryPlayer(playbackOf("cq de \xe9 k\r\n", 600, 0.1));

    const std::int64_t passes = 3'000'000'000;
    EXPECT_TRUE(sameChanges(changesUntil(filePlayer, passes), changesUntil(memoryPlayer, passes)));
}

// A failed open returns null and leaves the errno value in error: ENOENT for a missing file,
// EISDIR for a folder.
TEST(PlayFile, AMissingFileOrAFolderIsNotOpened)
{
    QTemporaryDir folder;
    int error = 0;
    EXPECT_EQ(PlayFile::open(folder.filePath("absent.txt"), error), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(PlayFile::open(folder.path(), error), nullptr);
    EXPECT_EQ(error, EISDIR);
}

} // namespace
