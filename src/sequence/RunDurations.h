#pragma once

#include <array>
#include <vector>

// What a run of frames of one level may be: a mark is a dit or a dah, a space the gap between
// elements, between characters or between words.
enum class RunKind { Dit, Dah, ElementGap, CharacterGap, WordGap };

// How likely a run of each kind is to last so many frames, given the unit (the dit) in frames:
// Gaussian in the logarithm of the duration around the kind's length in units, broad enough for
// a rough fist, with the kinds' shares of Morse. A word gap longer than its length is as likely
// as its length: a pause is a word gap that goes on.
class RunDurations {
public:
    // The unit is held within these, in frames.
    RunDurations(double shortestUnit, double longestUnit);

    // With widened, every kind spreads so much wider: for the unit first guessed, before any
    // runs have told it.
    void setUnit(double frames, double widened = 1);
    double unit() const { return unit_; }
    int shortest(RunKind kind) const { return shortest_[index(kind)]; }
    // For a word gap, the last duration before the silence counts as a pause.
    int longest(RunKind kind) const { return static_cast<int>(scores_[index(kind)].size()) - 1; }
    // The duration from which a space is a pause.
    int pauseFrames() const { return pauseFrames_; }
    double pauseScore() const { return pauseScore_; }
    // The log-likelihood of the kind and a duration from shortest to longest.
    double score(RunKind kind, int frames) const { return scores_[index(kind)][static_cast<std::size_t>(frames)]; }
    // The best log-likelihood of the kind lasting this many frames or more: a run not yet ended.
    double bestFrom(RunKind kind, int frames) const;

private:
    static std::size_t index(RunKind kind) { return static_cast<std::size_t>(kind); }

    double shortestUnit_;
    double longestUnit_;
    double unit_ = 0;
    std::array<int, 5> shortest_{};
    std::array<std::vector<double>, 5> scores_;
    std::array<std::vector<double>, 5> bestFrom_;
    int pauseFrames_ = 0;
    double pauseScore_ = 0;
};

// The length of a kind in units.
double unitsOf(RunKind kind);
