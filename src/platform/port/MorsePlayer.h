#pragma once

#include "platform/port/VirtualInput.h"
#include "platform/port/VirtualPort.h"

#include <QString>
#include <cstdint>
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

// One pass of the text, ending in a word gap. Letters of either case, digits and the common
// signs are keyed; each run of blanks or line ends is one word gap; other characters are skipped.
std::vector<MorseTone> morseTones(const MorsePlayback& playback);

// The same pass as the runs a reader sampling at this rate would see (reads rounded so that
// no drift accumulates); for tests and benchmarks, which must not wait on real time.
std::vector<InputRun> morseRuns(const MorsePlayback& playback, double samplesPerSecond);

// The virtual unit's input played in real time: the pass starts at the first read and
// repeats without end, the same tones each time. Each read waits until one of the reader's
// samples (2.5 µs) has passed since the one before, so that a read is one sample.
class MorsePlayer : public VirtualInput {
public:
    explicit MorsePlayer(const MorsePlayback& playback, NanosecondClock clock = steadyNanoseconds);

    bool readMark(std::uint8_t dataRegister) override;

    static constexpr std::int64_t NanosecondsPerRead = 2500;

private:
    NanosecondClock clock_;
    std::vector<bool> toneMarks_;
    std::vector<std::int64_t> toneEnds_; // nanoseconds from the start of a pass
    bool started_ = false;
    std::int64_t passStart_ = 0;
    std::int64_t lastRead_ = 0;
    std::size_t toneIndex_ = 0;
};
