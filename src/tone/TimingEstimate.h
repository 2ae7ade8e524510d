#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// The sender's timing, estimated robustly from the marks heard: dits and dahs are told apart by
// clustering the recent marks, and the dit is a median of the recent dits weighted towards the
// newest, so that one stray mark moves nothing; a run of marks that shows another speed (see
// forgetAnotherSpeed) makes it forget what came before. Lengths are in any unit the caller counts in
// (samples), the same for every call.
class TimingEstimate {
public:
    // Takes the length of one mark that the caller keeps (see isNoise).
    void addMark(double length);
    // The estimated dit, once a mark has been heard.
    std::optional<double> dit() const { return dit_; }
    // The estimated dah: heard, or three dits while none has been.
    double dah() const;
    // Once a dit is known: a mark at least this long is a dah, and a space at least this long
    // ends the character (between one and three units, about 2); a space at least wordThreshold
    // ends the word (between three and seven units, about 5).
    double dahThreshold() const;
    double letterThreshold() const { return dahThreshold(); }
    double wordThreshold() const;
    // A mark or space shorter than this, far shorter than a dit, is noise, not keying; nothing
    // is, until a dit is known.
    double noiseBelow() const;
    bool isNoise(double length) const { return length < noiseBelow(); }

private:
    // The newest marks keyed at another speed: the older ones are forgotten.
    void forgetAnotherSpeed();
    void estimate();

    // The most recent marks, newest last.
    std::deque<double> marks_;
    std::optional<double> dit_;
    std::optional<double> dah_;
};
