#pragma once

#include "platform/port/virtual/VirtualInput.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

// How a text is keyed: PARIS timing, one unit = 1.2 s / words per minute; a dit and the gap
// after each element last 1 unit, a dah 3, the gap after a character 3 and after a word 7.
struct MorsePlayback {
    QString text;
    double wordsPerMinute = 15;
    // Each element and gap is stretched by a factor drawn evenly from [1 - jitter, 1 + jitter];
    // 0 keeps perfect timing. Must stay below 1.
    double jitter = 0;
    // Each element and gap is also stretched by 1 + gaussianJitter × z, z drawn from the standard
    // normal distribution, as a real sender's timing spreads, outliers and all; the factor never
    // falls below MorsePlayback::ShortestStretch. 0 for none.
    double gaussianJitter = 0;
    static constexpr double ShortestStretch = 0.1;
    // The draws come from a std::mt19937 with this seed, so a playback repeats exactly.
    std::uint32_t seed = 1;
};

// A level held for a time.
struct MorseTone {
    bool mark;
    double seconds;
};

// The text to play, handed over a piece at a time so that a text of any length is played in
// the same small memory.
class PlayText {
public:
    virtual ~PlayText() = default;
    // Up to capacity characters; 0 at the end of the text.
    virtual std::size_t read(QChar* buffer, std::size_t capacity) = 0;
    // Back to the start for another pass; false when the text cannot be read again.
    virtual bool rewind() = 0;
};

// A text held in memory.
class PlayString : public PlayText {
public:
    explicit PlayString(QString text);
    std::size_t read(QChar* buffer, std::size_t capacity) override;
    bool rewind() override;

private:
    QString text_;
    qsizetype position_ = 0;
};

// A file of single-byte (Latin-1) text, read a block at a time. A read failure ends the pass
// as the end of the file would; a file that cannot be wound back (a pipe) is played once.
class PlayFile : public PlayText {
public:
    // The file opened for reading, or nullptr with the errno in error.
    static std::unique_ptr<PlayFile> open(const QString& path, int& error);
    ~PlayFile() override;
    PlayFile(const PlayFile&) = delete;
    PlayFile& operator=(const PlayFile&) = delete;

    std::size_t read(QChar* buffer, std::size_t capacity) override;
    bool rewind() override;

private:
    explicit PlayFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

// The tones of one pass of a text, made as the text is read: a block of it at a time and at
// most one character's tones held. Letters of either case, digits and the common signs are
// keyed; each run of blanks or line ends is one word gap; other characters are skipped. The
// pass ends in a word gap.
class MorseToneStream {
public:
    static constexpr std::size_t BlockCharacters = 4096;

    // Reads the text through the stream's life; the text must outlive it.
    MorseToneStream(PlayText& text, const MorsePlayback& timing);

    enum class Step {
        Tone,      // the next tone is in tone
        NotYet,    // a whole block held nothing to key; ask again
        EndOfPass, // the pass is over
    };
    // Reads at most one block of the text.
    Step next(MorseTone& tone);
    // Starts the same pass again, the same draws included; false when the text cannot be
    // read again.
    bool restart();

private:
    void take(QChar character);
    void add(bool mark, int units);
    // An even draw from (0, 1) built from the generator's raw output, the same on every library.
    double evenDraw();
    // A standard normal draw by the Box-Muller transform, for the same reason.
    double normalDraw();

    PlayText& text_;
    double unitSeconds_;
    double jitter_;
    double gaussianJitter_;
    std::uint32_t seed_;
    std::mt19937 random_;
    std::vector<QChar> block_;
    std::size_t blockUsed_ = 0;
    std::size_t blockFilled_ = 0;
    std::deque<MorseTone> ready_;
    // A character has been keyed and the gap after it waits on what comes next.
    bool gapPending_ = false;
    bool blankSincePending_ = false;
    bool ended_ = false;
};

// One pass of the text, ending in a word gap.
std::vector<MorseTone> morseTones(const MorsePlayback& playback);

// The same pass as runs of samples at this rate (rounded so that no drift accumulates); for
// tests and benchmarks, which must not wait on real time.
std::vector<InputRun> morseRuns(const MorsePlayback& playback, double samplesPerSecond);

// The virtual unit's input played as a timeline: the pass starts when the port first reads or
// watches the input and repeats without end, the same tones each time, each change at its exact
// time. The text is read as it is played, a block at a time, so its length does not matter; a
// block with nothing to key takes a sample (2.5 us), and gives the level held again as the point
// reached. A text with nothing to key at all stays at space.
class MorsePlayer : public VirtualInput {
public:
    // Plays the playback's text.
    explicit MorsePlayer(const MorsePlayback& playback);
    // Plays the text read from text with the playback's timing; the playback's own text is not used.
    MorsePlayer(std::unique_ptr<PlayText> text, const MorsePlayback& timing);

    std::optional<InputEdge> nextChange() override;

private:
    // Moves to the next pass; false when the input is to stay at space from now on.
    bool startNextPass();

    std::unique_ptr<PlayText> text_;
    MorseToneStream tones_;
    // The current pass's start and the end of its tones so far, from the input's start.
    std::int64_t passStart_ = 0;
    double passSeconds_ = 0;
    bool level_ = false;
    bool passKeyedAnything_ = false;
    bool silent_ = false;
};
