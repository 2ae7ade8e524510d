#pragma once

#include "sequence/MorseCodeTree.h"
#include "sequence/RunDurations.h"
#include "sequence/UnitFit.h"
#include "tone/ToneFrame.h"

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// A character read, in the order read.
struct DecodedCharacter {
    MorseCode code;
    // A word gap (or a pause) followed it.
    bool wordSpaceAfter;
    // The sample indices where its last mark ended and where reading it was decided.
    std::int64_t endSample;
    std::int64_t decidedSample;
};

// Reads Morse from frames of soft evidence, deciding marks, gaps, characters and word spaces
// together: a Viterbi search over every way of cutting the frames into alternating mark and space
// runs, each mark scored by its frames heard together (a filter matched to the mark, in pieces of
// 80 ms, at a signal level that may have faded a little), each run by how likely its duration is
// for its kind at the unit tracked; marks walk the code tree, so only the characters it holds are read. The unit
// is fitted again every few frames to the runs of the best reading so far. The best reading is
// traced back as frames arrive and what lies a lag behind the newest frame is given; before the
// unit is first known nothing is given, and the frames heard so far are read again at that unit.
// Memory is fixed: the search holds a window of a few seconds of frames.
class SequenceDecoder {
public:
    // Frames as the tone detector's evidence makes them at the sample rate.
    SequenceDecoder(const MorseCodeTree& tree, int sampleRate);

    // Takes the next frame; appends any characters decided.
    void add(const ToneFrame& frame, std::vector<DecodedCharacter>& decoded);
    // The signal has ended, as if silence had followed for a pause: appends all still pending.
    void finish(std::vector<DecodedCharacter>& decoded);

private:
    enum class Pause : std::int8_t { None, CharacterGap, WordGap, Silence };
    struct Run;

    std::size_t slot(std::int64_t boundary) const { return static_cast<std::size_t>(boundary) & (Window - 1); }
    std::size_t at(int node, std::int64_t boundary) const { return static_cast<std::size_t>(node) * Window + slot(boundary); }
    void reset(std::int64_t boundary, std::int64_t sample);
    void step(const ToneFrame& frame);
    // A fading signal's level may be well above or below the level tracked a moment ago: a mark
    // is weighed as a tone at these parts of it, with these shares, the same through the mark.
    static constexpr std::array<std::pair<double, double>, 4> FadeGains{{{0.4, 0.15}, {0.7, 0.2}, {1.0, 0.5}, {1.4, 0.15}}};
    using Gains = std::array<double, FadeGains.size()>;
    Gains heardTogether(std::int64_t start, std::int64_t end) const;
    static double faded(const Gains& evidence);
    double markEvidence(std::int64_t start, std::int64_t end) const;
    void weighMarks(std::int64_t boundary, int longest);
    void endMarks(std::int64_t boundary);
    void endSpaces(std::int64_t boundary);
    // A reading at a boundary: a run of a level just ended at a node.
    struct Ending {
        bool mark;
        int node;
        std::int64_t boundary;
    };
    // The best reading up to the newest frame, whose last run may still go on.
    std::vector<Run> bestReading() const;
    std::vector<Run> tracedFrom(Ending ending, std::vector<Run> runs) const;
    void commit(std::int64_t until, std::vector<DecodedCharacter>& decoded);
    void fitUnit(const std::vector<Run>& pending);
    void readAgainFromStart();

    static constexpr std::size_t Window = 1024;
    // A mark's frames are heard together this many at a time (80 ms).
    static constexpr int FramesHeardTogether = 20;
    static constexpr int Nodes = MorseCodeTree::NodeCount;

    const MorseCodeTree& tree_;
    std::size_t frameSamples_;
    double frameSeconds_;
    RunDurations durations_;
    UnitFit unitFit_;

    // Per boundary (the instant before a frame), in a ring of Window boundaries:
    std::vector<std::complex<double>> heard_; // the sum of the frames heard before it
    std::vector<double> signal_;              // the sum of their signal amplitudes
    std::vector<std::int64_t> sample_;        // its sample index
    std::vector<double> markEnds_;            // per node: the best reading whose mark ended here at the node
    std::vector<std::int32_t> markFrames_;    // ... and the mark's frames
    std::vector<std::int32_t> gapFrames_;     // per node: an element gap ended here, its frames
    std::vector<double> markStarts_;          // per node: the best reading a mark may start from here
    std::vector<double> bestCharacter_;       // the best reading whose mark ended here a whole character
    std::vector<std::int16_t> bestCharacterNode_;
    std::vector<Pause> rootFrom_;             // what the best reading at the root here ended with
    std::vector<std::int32_t> pauseFrames_;   // a character or word gap ended here: its frames
    std::vector<std::int16_t> pauseNode_;     // ... and the character it ended
    std::vector<double> silence_;             // the best reading in a pause here
    std::vector<std::int64_t> silenceOrigin_; // ... where its character's last mark ended
    std::vector<std::int64_t> silenceEntry_;  // ... where the gap became a pause
    std::vector<std::int16_t> silenceNode_;   // ... its character (-1 for none)
    // The evidence of a mark of each length ending at the newest boundary (see weighMarks).
    std::vector<double> markEvidence_;

    std::int64_t first_ = 0;   // the first boundary read since the start
    std::int64_t newest_ = 0;  // the newest boundary
    std::int64_t committed_ = 0;
    bool unitKnown_ = false;
    std::deque<TimedRun> committedRuns_;
};
