#pragma once

#include <cstdint>

// The lengths a logger's text is keyed with, in ns of the monotonic clock. The unit is 1200 ms
// over the logger's WPM (or the slider's unit while no logger has set a speed). Weighting, from
// -50 to 50, moves time between the marks and the silences inside a character as loggers
// expect of a keying daemon: each mark grows by 1.2 % of a unit per step of weighting (a dah by
// three times that) and the silence after each element shrinks by 28/22 of that growth. The
// silence between characters (4 units from the last key-up) and words (4 units more) keeps its
// length whatever the weighting.
struct LoggerTiming {
    static constexpr std::int64_t NanosecondsPerWpmUnit = 1'200'000'000; // a unit at 1 WPM
    static constexpr int LetterUnits = 4;                                  // last key-up to the next character
    static constexpr int WordUnits = 4;                                    // a word space, added to a letter's
    static constexpr int HalfSpaceUnits = 2;                               // half a word space

    std::int64_t unit = 0;
    int weighting = 0;

    static LoggerTiming atWpm(int wpm, int weighting);

    std::int64_t dit() const { return unit + growth(); }
    std::int64_t dah() const { return 3 * dit(); }
    std::int64_t elementGap() const;
    // The silence added after a character's last element gap, so that the letter silence is whole.
    std::int64_t letterRest() const { return LetterUnits * unit - elementGap(); }
    std::int64_t wordSpace() const { return WordUnits * unit; }
    std::int64_t halfSpace() const { return HalfSpaceUnits * unit; }

private:
    std::int64_t growth() const;
};
