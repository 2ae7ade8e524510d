/*
 * Checks how Morse playback turns text into timed key levels. morseRuns lays a text out as
 * alternating mark and space runs counted in reads. morseTones gives each tone's length in
 * seconds. MorsePlayer answers readMark with the level due at the time read from an injected
 * nanosecond clock. SteppingClock paces the player by moving on at every look, and GeneratedText
 * feeds it streaming text while counting the characters it serves. Expected levels come from
 * keying the same words with morseRuns, so streamed, file and in-memory text must all time alike.
 */
#include "platform/port/MorsePlayer.h"
#include "platform/port/MorsePlayerCodes.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Leaves gaussianJitter at the type's default, and tests that want it set it afterwards; the seed
// defaults to 1, so jittered runs repeat from test to test.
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
    std::vector<InputRun> runs;
    // Mark first, so {1, 1, 3} at 60000 reads a unit gives 60000 reads on, 60000 off, then 180000
    // on.
    bool mark = true;
    for (const long count : units) {
        runs.push_back({mark, count * samplesPerUnit});
        mark = !mark;
    }
    return runs;
}

// Compares mark and length run by run; the four-iterator std::equal also fails when the sizes
// differ, so a missing or extra run is caught.
bool sameRuns(const std::vector<InputRun>& a, const std::vector<InputRun>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const InputRun& x, const InputRun& y) {
        return x.mark == y.mark && x.reads == y.reads;
    });
}

// Sum of reads over all runs, used to check that rounding adds up to the whole text's length.
long totalReads(const std::vector<InputRun>& runs)
{
    long total = 0;
    for (const InputRun& run : runs)
        total += run.reads;
    return total;
}

TEST(MorseRuns, KeyParisInFiftyUnits)
{
    // 20 WPM is 60 ms a unit, 60,000 reads at a million a second.
    const auto runs = morseRuns(playbackOf("PARIS", 20), 1e6);

    // Each letter's last entry is the gap after it: 3 units between letters, and 7 after the last
    // letter even though the text has no trailing blank. P is 14 units, A 8, R 10, I 6 and S 12,
    // which makes 50.
    const std::vector<long> paris = {
        1, 1, 3, 1, 3, 1, 1, 3, // P .--.
        1, 1, 3, 3,             // A .-
        1, 1, 3, 1, 1, 3,       // R .-.
        1, 1, 1, 3,             // I ..
        1, 1, 1, 1, 1, 7,       // S ... and the word gap
    };
    EXPECT_TRUE(sameRuns(runs, unitRuns(paris, 60000)));
    EXPECT_EQ(totalReads(runs), 50 * 60000);
}

TEST(MorseRuns, TreatCaseBlanksAndUnknownCharactersAlike)
{
    // Upper case with a single blank is the form that the other texts must reduce to.
    const auto expected = morseRuns(playbackOf("SOS SOS", 12), 1e6);
    // Lower case keys the same as upper case. A run of blanks, CR, LF and tab acts as one word
    // gap, and leading or trailing ones add nothing. Unknown characters are dropped with no gap,
    // so S#O~S keys as SOS.
    for (const char* text : {"sos sos", "  SOS \r\n\t SOS\n", "S#O~S SOS"})
        EXPECT_TRUE(sameRuns(morseRuns(playbackOf(text, 12), 1e6), expected)) << text;
    // Text with nothing to key gives no runs at all, not a lone gap.
    EXPECT_TRUE(morseRuns(playbackOf("", 12), 1e6).empty());
    EXPECT_TRUE(morseRuns(playbackOf(" #~ ", 12), 1e6).empty());
}

TEST(MorseRuns, JitterStaysWithinItsFractionAndRepeatsWithTheSeed)
{
    const long unit = 60000;
    const auto steady = morseRuns(playbackOf("the quick brown fox", 20), 1e6);
    // Same text and speed, once steady and once with 20% jitter from seed 7; jitter changes only
    // lengths, so the run count and the marks must match.
    const auto uneven = morseRuns(playbackOf("the quick brown fox", 20, 0.2, 7), 1e6);

    ASSERT_EQ(uneven.size(), steady.size());
    bool anyChanged = false;
    for (std::size_t index = 0; index < steady.size(); ++index) {
        EXPECT_EQ(uneven[index].mark, steady[index].mark);
        const double nominal = static_cast<double>(steady[index].reads);
        // One read either way for rounding.
        EXPECT_LE(std::abs(uneven[index].reads - nominal), 0.2 * nominal + 1) << index;
        // unit / 100 is 600 reads: at least one run must move further than that, so jitter cannot
        // pass the test by doing nothing.
        anyChanged = anyChanged || std::abs(uneven[index].reads - nominal) > unit / 100;
    }
    EXPECT_TRUE(anyChanged);
    // Seed 7 again gives identical runs, while seed 8 must give different ones.
    EXPECT_TRUE(sameRuns(morseRuns(playbackOf("the quick brown fox", 20, 0.2, 7), 1e6), uneven));
    EXPECT_FALSE(sameRuns(morseRuns(playbackOf("the quick brown fox", 20, 0.2, 8), 1e6), uneven));
}

// Each tone's length against its length without jitter.
std::vector<double> stretches(const MorsePlayback& uneven)
{
    // The copy with both jitters off keeps text, speed and seed, so each tone lines up index for
    // index with its jittered counterpart.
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

TEST(MorseTones, GaussianJitterSpreadsAsANormalDrawWithOutliersAndAFloor)
{
    // A long text of letters, digits and blanks gives enough tones for the mean and spread to
    // settle.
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
    // Population standard deviation: the mean of the squares less the squared mean.
    const double spread = std::sqrt(squares / static_cast<double>(factors.size()) - mean * mean);
    EXPECT_NEAR(mean, 1, 0.02);
    EXPECT_NEAR(spread, 0.1, 0.02);
    // With sigma 0.1, a factor above 1.25 lies past 2.5 sigma, so the draws are not clipped at
    // some bound above.
    EXPECT_GT(*std::max_element(factors.begin(), factors.end()), 1.25) << "outliers beyond 2.5 sigma";
    EXPECT_EQ(stretches(playback), factors) << "the seed repeats the draws";

    // At sigma 0.9 some draws fall below the floor, and the shortest factor is then exactly
    // ShortestStretch, so draws under the floor are raised to it.
    playback.gaussianJitter = 0.9;
    const auto wide = stretches(playback);
    EXPECT_DOUBLE_EQ(*std::min_element(wide.begin(), wide.end()), MorsePlayback::ShortestStretch);
}

TEST(MorseRuns, RoundingNeverDrifts)
{
    // 7 WPM at 1000 reads a second: 171.43 reads a unit, never a whole number.
    const auto runs = morseRuns(playbackOf("PARIS PARIS PARIS", 7), 1000);
    // Three PARIS are 150 units of 1.2/7 s, which is 25714.29 reads, rounded once to 25714.
    // Rounding every unit to 171 would give 25650, 64 short, so the runs must sum to the rounding
    // of the whole.
    EXPECT_EQ(totalReads(runs), std::lround(3 * 50 * 1.2 / 7 * 1000));
}

// Letters in either case, digits and signs have their codes; anything else has none. That the
// codes agree with the reader's decode table is checked beside that table.
TEST(InternationalMorse, GivesTheCodeOfEitherCaseAndNoneForOtherCharacters)
{
    // Lower case q gets the code of Q.
    EXPECT_STREQ(internationalMorse(QLatin1Char('q')), "--.-");
    EXPECT_STREQ(internationalMorse(QLatin1Char('@')), ".--.-.");
    EXPECT_EQ(internationalMorse(QLatin1Char('#')), nullptr);
    // Only the listed characters are mapped; e acute is not folded to e.
    EXPECT_EQ(internationalMorse(QChar(0x00E9)), nullptr) << "e acute has no code of its own";
}

// A clock that moves on by a step at every look, and can be moved on by the test.
struct SteppingClock {
    // Starts at 0; each call of the function adds step and returns the new time.
    std::int64_t now = 0;
    std::int64_t step = 250;

    // The lambda holds this, so the clock must outlive any player given this function.
    NanosecondClock function()
    {
        return [this] { return now += step; };
    }
};

TEST(MorsePlayer, PacesReadsToOneSampleAndRepeatsTheText)
{
    SteppingClock clock;
    // 1200 WPM: a unit of 1 ms, so 400 reads a unit. "E" is 1 unit of mark and 7 of space.
    MorsePlayer player(playbackOf("E", 1200), clock.function());
    // 1,000,000 ns a unit divided by the nanoseconds a read takes gives the reads per unit, 400 by
    // the comment above.
    const int unit = static_cast<int>(1'000'000 / MorsePlayer::NanosecondsPerRead);

    std::vector<bool> levels;
    std::int64_t previous = 0;
    // Two full passes of 8 units plus one read; between reads the player itself waits on the
    // clock.
    for (int read = 0; read < 16 * unit + 1; ++read) {
        levels.push_back(player.readMark(0));
        if (read > 0) {
            // With the clock moving 250 ns a look, readMark must keep looking until a whole read
            // has passed since the last one, and this checks that it did.
            EXPECT_GE(clock.now - previous, MorsePlayer::NanosecondsPerRead);
        }
        previous = clock.now;
    }

    const auto marksIn = [&levels, unit](int from, int to) {
        return std::count(levels.begin() + from * unit, levels.begin() + to * unit, true);
    };
    EXPECT_EQ(marksIn(0, 1), unit);
    EXPECT_EQ(marksIn(1, 8), 0);
    EXPECT_EQ(marksIn(8, 9), unit) << "the pass starts again";
    EXPECT_EQ(marksIn(9, 16), 0);
}

TEST(MorsePlayer, FollowsRealTimeWhenReadsComeLate)
{
    SteppingClock clock;
    MorsePlayer player(playbackOf("E", 1200), clock.function());
    EXPECT_TRUE(player.readMark(0));
    clock.now += 3'000'000; // the reader was busy for 3 ms
    // 3 ms in, the 1 ms dit is over and the 7 units of space are running, so the player goes by
    // the clock, not by the number of reads.
    EXPECT_FALSE(player.readMark(0));
    clock.now += 13'500'000; // two passes on, half-way through the dit
    // About 16.5 ms in all: two 8 ms passes plus half of the 1 ms dit.
    EXPECT_TRUE(player.readMark(0));
}

TEST(MorsePlayer, WithNothingToKeyStaysAtSpace)
{
    SteppingClock clock;
    // ### has no code, so the pass is empty and readMark stays false on every call.
    MorsePlayer player(playbackOf("###", 20), clock.function());
    for (int read = 0; read < 10; ++read)
        EXPECT_FALSE(player.readMark(0));
}

// Text made as it is asked for: a stretch of filler, then the body over and over; endless
// unless an end is given. Counts what it hands out.
class GeneratedText : public PlayText {
public:
    // An end of -1 is never reached, because the position starts at 0 and only grows, so by
    // default the text is endless.
    GeneratedText(QString body, long long fillerLength = 0, QChar filler = QChar(0), long long end = -1)
        : body_(std::move(body)), fillerLength_(fillerLength), filler_(filler), end_(end)
    {
    }

    std::size_t read(QChar* buffer, std::size_t capacity) override
    {
        std::size_t count = 0;
        // Stops at capacity or at the end. Before fillerLength_ each character is the filler;
        // after it the body repeats by taking the offset modulo its size, so body "PARIS " at
        // offset 8 gives 'R'.
        for (; count < capacity && position_ != end_; ++count, ++position_)
            buffer[count] = position_ < fillerLength_ ? filler_ : body_[(position_ - fillerLength_) % body_.size()];
        served += static_cast<long long>(count);
        largestRead = std::max(largestRead, count);
        return count;
    }

    // Restarts from the first character, filler and all, so a rewound text replays whole.
    bool rewind() override
    {
        position_ = 0;
        return true;
    }

    // served totals the characters handed out and largestRead is the biggest single read; these
    // are the two measures the tests use to bound read-ahead.
    long long served = 0;
    std::size_t largestRead = 0;

private:
    QString body_;
    long long fillerLength_;
    QChar filler_;
    long long end_;
    long long position_ = 0;
};

// The level at each of so many reads, one sample apart.
std::vector<bool> levels(MorsePlayer& player, SteppingClock& clock, long reads)
{
    std::vector<bool> seen;
    for (long read = 0; read < reads; ++read) {
        seen.push_back(player.readMark(0));
        // readMark's own looks move the clock by step; adding the rest of a read here lets each
        // next read fall due one read after the last.
        clock.now += MorsePlayer::NanosecondsPerRead - clock.step;
    }
    return seen;
}

// The levels the runs give, read for read.
std::vector<bool> levels(const std::vector<InputRun>& runs)
{
    // Expands runs to one level per read, so a run {mark, 3} gives three trues.
    std::vector<bool> seen;
    for (const InputRun& run : runs)
        seen.insert(seen.end(), run.reads, run.mark);
    return seen;
}

// Reads per second that the player paces to, derived from the nanoseconds a read takes.
constexpr double SamplesPerSecond = 1e9 / MorsePlayer::NanosecondsPerRead;

TEST(MorsePlayer, PlaysAnEndlessTextAsItReadsIt)
{
    // Empty text: the streamed source below supplies the words, and this playback carries only
    // speed, jitter, Gaussian jitter and seed.
    MorsePlayback timing = playbackOf("", 60, 0.2, 3);
    timing.gaussianJitter = 0.1;
    SteppingClock clock;
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("PARIS "));
    GeneratedText& text = *owned;
    // The player takes ownership of the text; the test keeps a reference so it can read the
    // counters.
    MorsePlayer player(std::move(owned), timing, clock.function());

    MorsePlayback written = timing;
    // Three PARIS keyed in one pass with the same timing and seed: the streamed source must draw
    // its jitter in the same order as text held all in memory.
    written.text = QStringLiteral("PARIS PARIS PARIS ");
    const std::vector<bool> expected = levels(morseRuns(written, SamplesPerSecond));
    const std::vector<bool> played = levels(player, clock, static_cast<long>(expected.size()));

    // The rounding of the runs may move a change by one read.
    long differing = 0;
    for (std::size_t read = 0; read < expected.size(); ++read)
        differing += played[read] != expected[read] ? 1 : 0;
    EXPECT_LE(differing, 2 * 3 * 20) << "reads unlike the same words keyed in one pass";
    EXPECT_GT(std::count(played.begin(), played.end(), true), 0);
    // After three words' worth of levels, at most two blocks may have been taken from the endless
    // source.
    EXPECT_LE(text.served, 2 * static_cast<long long>(MorseToneStream::BlockCharacters)) << "read ahead no further than a block";
}

struct FillerCase {
    const char* name;
    QChar filler;
};

class MorsePlayerPastFiller : public ::testing::TestWithParam<FillerCase> {};

// Megabytes of characters without a code (NUL bytes as /dev/zero gives, or blanks):
// read past a block a read, the input at space, then the text is played.
TEST_P(MorsePlayerPastFiller, ReadsABlockARead)
{
    // 2000 blocks of filler read one block per read, so the first 2000 reads all fall in the
    // filler.
    const long long blocks = 2000;
    const auto fillerLength = blocks * static_cast<long long>(MorseToneStream::BlockCharacters);
    SteppingClock clock;
    // An end one past the filler makes the source finish after a single E.
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("E"), fillerLength, GetParam().filler, fillerLength + 1);
    GeneratedText& text = *owned;
    MorsePlayer player(std::move(owned), playbackOf("", 1200), clock.function());
    const long unit = 1'000'000 / MorsePlayer::NanosecondsPerRead;

    // Enough reads for the filler plus two units, a unit being 400 reads at 1200 WPM.
    const std::vector<bool> played = levels(player, clock, blocks + 2 * unit);

    EXPECT_EQ(std::count(played.begin(), played.begin() + blocks, true), 0);
    // No read asked for more than a block, so one readMark call never takes in more text than
    // that.
    EXPECT_LE(text.largestRead, MorseToneStream::BlockCharacters);
    // The E's 1-unit dit shows up once; the 7 units of space after it keep a second dit out of the
    // two units watched.
    EXPECT_EQ(std::count(played.begin() + blocks, played.end(), true), unit) << "then one dit";
    // The dit has begun by the second read after the filler.
    EXPECT_TRUE(played[blocks + 1]);
}

// Runs the test once with NUL and once with blanks, naming each instance after its case.
INSTANTIATE_TEST_SUITE_P(Fillers, MorsePlayerPastFiller,
                         ::testing::Values(FillerCase{"Nul", QChar(0)}, FillerCase{"Blanks", QLatin1Char(' ')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MorsePlayer, AnEndlessTextWithNothingToKeyStaysAtSpaceReadingABlockARead)
{
    SteppingClock clock;
    // An endless source of # with no code: readMark must still return after every read.
    auto owned = std::make_unique<GeneratedText>(QStringLiteral("#"));
    GeneratedText& text = *owned;
    MorsePlayer player(std::move(owned), playbackOf("", 20), clock.function());
    const std::vector<bool> played = levels(player, clock, 1000);
    EXPECT_EQ(std::count(played.begin(), played.end(), true), 0);
    // Each of the 1000 reads took at most one block.
    EXPECT_LE(text.served, 1000LL * static_cast<long long>(MorseToneStream::BlockCharacters));
}

TEST(PlayFile, PlaysTheFileAsTheSameTextInMemoryPassAfterPass)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("play.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Byte 0xE9 and a CR LF end. The in-memory text below is made from the same bytes read as
    // Latin-1, and its e acute has no code.
    file.write("cq de \xe9 k\r\n");
    file.close();

    int error = 0;
    std::unique_ptr<PlayFile> text = PlayFile::open(path, error);
    ASSERT_NE(text, nullptr);
    SteppingClock fromFile;
    MorsePlayer filePlayer(std::move(text), playbackOf("", 600, 0.1), fromFile.function());
    SteppingClock fromMemory;
    MorsePlayer memoryPlayer(playbackOf("cq de \xe9 k\r\n", 600, 0.1), fromMemory.function());

    // Three seconds of reads, 1.2 million, run through the short text many times, so rewinding the
    // file must replay it just as the memory text repeats.
    const auto passes = 3 * static_cast<long>(SamplesPerSecond);
    EXPECT_EQ(levels(filePlayer, fromFile, passes), levels(memoryPlayer, fromMemory, passes));
}

TEST(PlayFile, AMissingFileOrAFolderIsNotOpened)
{
    QTemporaryDir folder;
    int error = 0;
    // A missing path gives null and sets error to ENOENT; a directory gives null with EISDIR.
    EXPECT_EQ(PlayFile::open(folder.filePath("absent.txt"), error), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(PlayFile::open(folder.path(), error), nullptr);
    EXPECT_EQ(error, EISDIR);
}

} // namespace
