/*
 * Turns a text into timed Morse marks and gaps and plays them back. keyableWords reduces the text
 * to the codes of its keyable characters, word by word; ToneWriter turns each element and gap into
 * a tone stretched by seeded random draws; morseTones walks the words in order, so one seed always
 * gives one tone list. morseRuns and MorsePlayer both add the tone lengths into running ends, the
 * first as counts of reads, the second as nanosecond ends that readMark looks up against a clock,
 * looping the pass.
 */
#include "platform/port/MorsePlayer.h"

#include "platform/port/MorsePlayerCodes.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {

constexpr double SecondsPerUnitAtOneWpm = 1.2;
constexpr int DitUnits = 1;
constexpr int DahUnits = 3;
constexpr int ElementGapUnits = 1;
constexpr int CharacterGapUnits = 3;
constexpr int WordGapUnits = 7;

// The codes of the keyable characters, word by word.
std::vector<std::vector<const char*>> keyableWords(const QString& text)
{
    // Starting with one empty word and opening another only after a non-empty word collapses a run
    // of blanks into one gap and ignores leading blanks; the trailing empty word is removed below,
    // so a text with nothing keyable gives no words.
    std::vector<std::vector<const char*>> words(1);
    for (const QChar character : text) {
        if (character.isSpace()) {
            if (!words.back().empty())
                words.emplace_back();
        } else if (const char* code = internationalMorse(character)) {
            words.back().push_back(code);
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

class ToneWriter {
public:
    explicit ToneWriter(const MorsePlayback& playback)
        : unitSeconds_(SecondsPerUnitAtOneWpm / playback.wordsPerMinute), jitter_(playback.jitter),
          gaussianJitter_(playback.gaussianJitter), random_(playback.seed)
    {
    }

    void add(bool mark, int units)
    {
        // With jitter 0.2 and an even draw of 0.75 the factor is 1 + 0.2 × 0.5 = 1.1; jitter below
        // 1 keeps it above 0.
        double factor = 1 + jitter_ * (2 * evenDraw() - 1);
        if (gaussianJitter_ > 0)
            factor = std::max(MorsePlayback::ShortestStretch, factor * (1 + gaussianJitter_ * normalDraw()));
        tones_.push_back({mark, units * unitSeconds_ * factor});
    }

    std::vector<MorseTone> take() { return std::move(tones_); }

private:
    // An even draw from (0, 1) built from the generator's raw output, the same on every library.
    double evenDraw() { return (static_cast<double>(random_()) + 0.5) / 4294967296.0; }

    // A standard normal draw by the Box-Muller transform, for the same reason.
    double normalDraw()
    {
        // evenDraw never returns 0 or 1, so the logarithm is finite.
        const double radius = std::sqrt(-2 * std::log(evenDraw()));
        return radius * std::cos(2 * Pi * evenDraw());
    }

    static constexpr double Pi = 3.14159265358979323846;

    double unitSeconds_;
    double jitter_;
    double gaussianJitter_;
    std::mt19937 random_;
    std::vector<MorseTone> tones_;
};

} // namespace

std::vector<MorseTone> morseTones(const MorsePlayback& playback)
{
    ToneWriter tones(playback);
    const auto words = keyableWords(playback.text);
    for (const auto& word : words) {
        for (std::size_t character = 0; character < word.size(); ++character) {
            for (const char* element = word[character]; *element != '\0'; ++element) {
                tones.add(true, *element == '-' ? DahUnits : DitUnits);
                const bool lastElement = element[1] == '\0';
                const bool lastCharacter = character + 1 == word.size();
                // Each element is followed by exactly one gap, 1 unit inside a character, 3 after
                // its last element and 7 after a word's last; a word whose one code is ".-" at 15
                // wpm (unit 0.08 s) gives 0.08, 0.08, 0.24 and 0.56 s.
                tones.add(false, !lastElement ? ElementGapUnits : !lastCharacter ? CharacterGapUnits : WordGapUnits);
            }
        }
    }
    return tones.take();
}

std::vector<InputRun> morseRuns(const MorsePlayback& playback, double samplesPerSecond)
{
    std::vector<InputRun> runs;
    double seconds = 0;
    long readsSoFar = 0;
    for (const MorseTone& tone : morseTones(playback)) {
        seconds += tone.seconds;
        // Rounding the running total rather than each tone keeps the error below one read: at
        // 400000 reads a second a 0.08 s tone gives 32000 reads.
        const long readsAtEnd = std::lround(seconds * samplesPerSecond);
        runs.push_back({tone.mark, readsAtEnd - readsSoFar});
        readsSoFar = readsAtEnd;
    }
    return runs;
}

MorsePlayer::MorsePlayer(const MorsePlayback& playback, NanosecondClock clock) : clock_(std::move(clock))
{
    double seconds = 0;
    for (const MorseTone& tone : morseTones(playback)) {
        seconds += tone.seconds;
        toneMarks_.push_back(tone.mark);
        toneEnds_.push_back(std::llround(seconds * 1e9));
    }
}

bool MorsePlayer::readMark(std::uint8_t)
{
    std::int64_t now = clock_();
    if (!started_) {
        started_ = true;
        passStart_ = now;
    } else {
        // Busy-waits on the clock, so reads come no closer than NanosecondsPerRead apart.
        while (now < lastRead_ + NanosecondsPerRead)
            now = clock_();
    }
    lastRead_ = now;
    // An empty pass always reads as space.
    if (toneEnds_.empty())
        return false;

    const std::int64_t passLength = toneEnds_.back();
    std::int64_t sincePassStart = now - passStart_;
    // Once one or more whole passes have gone by, the start moves forward by whole passes and the
    // search restarts at the first tone: with a 640 ms pass and 1500 ms elapsed, the start moves
    // 1280 ms and 220 ms is looked up.
    if (sincePassStart >= passLength) {
        passStart_ += sincePassStart / passLength * passLength;
        sincePassStart %= passLength;
        toneIndex_ = 0;
    }
    // Within a pass the index only moves forward, as reads come in time order; the loop stops
    // because sincePassStart is below the last tone's end.
    while (sincePassStart >= toneEnds_[toneIndex_])
        ++toneIndex_;
    return toneMarks_[toneIndex_];
}
