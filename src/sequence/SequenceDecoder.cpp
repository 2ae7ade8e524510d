#include "sequence/SequenceDecoder.h"

#include "tone/KeyedLikelihood.h"
#include "tone/ToneEvidence.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The unit is held between 75 and 6 WPM, and taken as 20 WPM until the runs tell it, every kind
// of run then spreading so much wider that any speed from 6 WPM up is read well enough to tell.
constexpr double ShortestUnitSeconds = 0.016;
constexpr double LongestUnitSeconds = 0.2;
constexpr double FirstUnitSeconds = 0.06;
constexpr double FirstUnitWidened = 2.5;
// What is given lies this far behind the newest frame: the longer of a time and some units, so
// that the evidence after a run has settled it.
constexpr double LagSeconds = 0.5;
constexpr double LagUnits = 5;
// The best reading is traced back, given and fitted every this many frames.
constexpr int TraceEvery = 8;
// The runs given that the unit's fit weighs, besides those pending.
constexpr std::size_t RunsKept = 24;
constexpr double Impossible = -HUGE_VAL;

} // namespace

// A run of the best reading, as it is traced back: it ends at a boundary and is decided there,
// except a pause, which is decided where the gap became one.
struct SequenceDecoder::Run {
    bool mark;
    std::int64_t frames;
    std::int64_t end;
    std::int64_t decided;
    // The node reached by a mark; the character ended by a pause.
    int node;
    Pause pause;
    double evidence = 0;
};

SequenceDecoder::SequenceDecoder(const MorseCodeTree& tree, int sampleRate)
    : tree_(tree)
    , frameSamples_(ToneEvidence::frameLengthAt(sampleRate))
    , frameSeconds_(static_cast<double>(frameSamples_) / sampleRate)
    , durations_(ShortestUnitSeconds / frameSeconds_, LongestUnitSeconds / frameSeconds_)
    , unitFit_(ShortestUnitSeconds / frameSeconds_, LongestUnitSeconds / frameSeconds_)
    , heard_(Window)
    , signal_(Window)
    , sample_(Window)
    , markEnds_(Nodes * Window)
    , markFrames_(Nodes * Window)
    , gapFrames_(Nodes * Window)
    , markStarts_(Nodes * Window)
    , bestCharacter_(Window)
    , bestCharacterNode_(Window)
    , rootFrom_(Window)
    , pauseFrames_(Window)
    , pauseNode_(Window)
    , silence_(Window)
    , silenceOrigin_(Window)
    , silenceEntry_(Window)
    , silenceNode_(Window)
{
    durations_.setUnit(FirstUnitSeconds / frameSeconds_, FirstUnitWidened);
    reset(0, 0);
}

// Reading starts at the boundary in a pause, at the root.
void SequenceDecoder::reset(std::int64_t boundary, std::int64_t sample)
{
    first_ = newest_ = committed_ = boundary;
    committedRuns_.clear();
    const std::size_t here = slot(boundary);
    heard_[here] = 0;
    signal_[here] = 0;
    sample_[here] = sample;
    for (int node = 0; node < Nodes; ++node) {
        markEnds_[at(node, boundary)] = Impossible;
        markStarts_[at(node, boundary)] = node == 0 ? 0 : Impossible;
    }
    bestCharacter_[here] = Impossible;
    bestCharacterNode_[here] = -1;
    rootFrom_[here] = Pause::Silence;
    silence_[here] = 0;
    silenceOrigin_[here] = silenceEntry_[here] = boundary;
    silenceNode_[here] = -1;
}

void SequenceDecoder::add(const ToneFrame& frame, std::vector<DecodedCharacter>& decoded)
{
    if (newest_ == first_)
        sample_[slot(first_)] = frame.sample;
    step(frame);
    if ((newest_ - first_) % TraceEvery != 0)
        return;
    const bool startHeld = newest_ - first_ < static_cast<std::int64_t>(Window) - 1;
    if (!unitKnown_) {
        fitUnit(bestReading());
        if (unitKnown_ && startHeld)
            readAgainFromStart();
        if (!unitKnown_ && startHeld)
            return;
    }
    const double lagFrames = std::max(LagSeconds / frameSeconds_, LagUnits * durations_.unit());
    commit(newest_ - static_cast<std::int64_t>(std::lround(lagFrames)), decoded);
    fitUnit(bestReading());
}

void SequenceDecoder::finish(std::vector<DecodedCharacter>& decoded)
{
    const std::size_t newest = slot(newest_);
    const double signal = newest_ > first_ ? signal_[newest] - signal_[slot(newest_ - 1)] : 0;
    for (int frame = 0; frame <= durations_.pauseFrames(); ++frame)
        step({sample_[slot(newest_)], 0, signal});
    commit(newest_, decoded);
}

void SequenceDecoder::step(const ToneFrame& frame)
{
    const std::int64_t boundary = newest_ + 1;
    heard_[slot(boundary)] = heard_[slot(newest_)] + frame.heard;
    signal_[slot(boundary)] = signal_[slot(newest_)] + frame.signal;
    sample_[slot(boundary)] = frame.sample + static_cast<std::int64_t>(frameSamples_);
    newest_ = boundary;
    endMarks(boundary);
    endSpaces(boundary);
}

// The frames from start to end heard as one, for a tone at each of the fade's gains.
SequenceDecoder::Gains SequenceDecoder::heardTogether(std::int64_t start, std::int64_t end) const
{
    const double signal = signal_[slot(end)] - signal_[slot(start)];
    const std::complex<double> heard = heard_[slot(end)] - heard_[slot(start)];
    Gains evidence{};
    for (std::size_t at = 0; at < FadeGains.size(); ++at)
        evidence[at] = keyedLikelihood(FadeGains[at].first * signal, heard, static_cast<double>(end - start));
    return evidence;
}

// A mark heard at each of the fade's gains, the gain the same through the whole mark.
double SequenceDecoder::faded(const Gains& evidence)
{
    const double best = *std::max_element(evidence.begin(), evidence.end());
    double total = 0;
    for (std::size_t at = 0; at < FadeGains.size(); ++at)
        total += FadeGains[at].second * std::exp(evidence[at] - best);
    return best + std::log(total);
}

// The evidence of a mark: its frames heard together a piece at a time, counted back from its
// end, so that a pitch a little off turns the phase within a piece by little.
double SequenceDecoder::markEvidence(std::int64_t start, std::int64_t end) const
{
    Gains evidence{};
    for (; end > start; end -= FramesHeardTogether) {
        const Gains piece = heardTogether(std::max(start, end - FramesHeardTogether), end);
        for (std::size_t at = 0; at < FadeGains.size(); ++at)
            evidence[at] += piece[at];
    }
    return faded(evidence);
}

// The evidence of a mark of each length up to the boundary, as markEvidence gives it, the pieces
// summed as the length grows.
void SequenceDecoder::weighMarks(std::int64_t boundary, int longest)
{
    markEvidence_.assign(static_cast<std::size_t>(std::max(longest, 0)) + 1, 0);
    Gains wholePieces{};
    for (int frames = 1; frames <= longest; ++frames) {
        const std::int64_t piecesStart = boundary - frames / FramesHeardTogether * FramesHeardTogether;
        Gains evidence = wholePieces;
        if (frames % FramesHeardTogether == 0) {
            const Gains piece = heardTogether(piecesStart, piecesStart + FramesHeardTogether);
            for (std::size_t at = 0; at < FadeGains.size(); ++at)
                evidence[at] = wholePieces[at] += piece[at];
        } else {
            const Gains piece = heardTogether(boundary - frames, piecesStart);
            for (std::size_t at = 0; at < FadeGains.size(); ++at)
                evidence[at] += piece[at];
        }
        markEvidence_[static_cast<std::size_t>(frames)] = faded(evidence);
    }
}

void SequenceDecoder::endMarks(std::int64_t boundary)
{
    const auto reach = static_cast<int>(std::min<std::int64_t>(boundary - first_, Window - 1));
    const int longestMark = std::min(durations_.longest(RunKind::Dah), reach);
    weighMarks(boundary, longestMark);
    double bestCharacter = Impossible;
    int bestCharacterNode = -1;
    for (int node = 1; node < Nodes; ++node) {
        double best = Impossible;
        int bestFrames = 0;
        if (tree_.leadsToCharacter(node)) {
            const RunKind kind = MorseCodeTree::endsInDah(node) ? RunKind::Dah : RunKind::Dit;
            const int parent = MorseCodeTree::parentOf(node);
            const int longest = std::min(durations_.longest(kind), reach);
            for (int frames = durations_.shortest(kind); frames <= longest; ++frames) {
                const double score = markStarts_[at(parent, boundary - frames)] + markEvidence_[static_cast<std::size_t>(frames)]
                    + durations_.score(kind, frames);
                if (score > best) {
                    best = score;
                    bestFrames = frames;
                }
            }
        }
        markEnds_[at(node, boundary)] = best;
        markFrames_[at(node, boundary)] = bestFrames;
        if (tree_.isCharacter(node) && best > bestCharacter) {
            bestCharacter = best;
            bestCharacterNode = node;
        }
    }
    bestCharacter_[slot(boundary)] = bestCharacter;
    bestCharacterNode_[slot(boundary)] = static_cast<std::int16_t>(bestCharacterNode);
}

// Every reading whose space ends at the boundary: an element gap after a mark at each node that
// may go on; at the root, a character gap, a word gap or a pause after a whole character.
void SequenceDecoder::endSpaces(std::int64_t boundary)
{
    const std::size_t here = slot(boundary);
    const auto reach = static_cast<int>(std::min<std::int64_t>(boundary - first_, Window - 1));
    const auto bestOver = [&](RunKind kind, const auto& before) {
        std::pair<double, int> best{Impossible, 0};
        const int longest = std::min(durations_.longest(kind), reach);
        for (int frames = durations_.shortest(kind); frames <= longest; ++frames) {
            const double score = before(boundary - frames) + durations_.score(kind, frames);
            if (score > best.first)
                best = {score, frames};
        }
        return best;
    };
    for (int node = 1; node < Nodes; ++node) {
        if (!tree_.continues(node)) {
            markStarts_[at(node, boundary)] = Impossible;
            continue;
        }
        const auto [score, frames] = bestOver(RunKind::ElementGap, [&](std::int64_t start) { return markEnds_[at(node, start)]; });
        markStarts_[at(node, boundary)] = score;
        gapFrames_[at(node, boundary)] = frames;
    }

    const auto character = [&](std::int64_t start) { return bestCharacter_[slot(start)]; };
    const auto characterGap = bestOver(RunKind::CharacterGap, character);
    const auto wordGap = bestOver(RunKind::WordGap, character);

    const std::size_t before = slot(boundary - 1);
    silence_[here] = silence_[before];
    silenceOrigin_[here] = silenceOrigin_[before];
    silenceEntry_[here] = silenceEntry_[before];
    silenceNode_[here] = silenceNode_[before];
    const std::int64_t origin = boundary - durations_.pauseFrames();
    if (origin >= first_ && origin > boundary - static_cast<std::int64_t>(Window)) {
        const double paused = bestCharacter_[slot(origin)] + durations_.pauseScore();
        if (paused > silence_[here]) {
            silence_[here] = paused;
            silenceOrigin_[here] = origin;
            silenceEntry_[here] = boundary;
            silenceNode_[here] = bestCharacterNode_[slot(origin)];
        }
    }

    double root = silence_[here];
    rootFrom_[here] = Pause::Silence;
    for (const auto& [gap, pause] : {std::pair{characterGap, Pause::CharacterGap}, std::pair{wordGap, Pause::WordGap}}) {
        if (gap.first > root) {
            root = gap.first;
            rootFrom_[here] = pause;
            pauseFrames_[here] = gap.second;
            pauseNode_[here] = bestCharacterNode_[slot(boundary - gap.second)];
        }
    }
    markStarts_[at(0, boundary)] = root;
}

// Each reading that lies best so far among those whose last run is still open: a space after a
// mark at a node, whatever it may yet become; a mark after a start at a node; or the pause at the
// root.
std::vector<SequenceDecoder::Run> SequenceDecoder::bestReading() const
{
    const std::int64_t newest = newest_;
    const auto reach = static_cast<int>(std::min<std::int64_t>(newest - first_, Window - 1));
    double best = markStarts_[at(0, newest)];
    Ending ending{false, 0, newest};
    std::optional<Run> open;
    const int longestSpace = std::min(durations_.pauseFrames() - 1, reach);
    for (int node = 1; node < Nodes; ++node) {
        for (int frames = 1; frames <= longestSpace; ++frames) {
            double bound = tree_.continues(node) ? durations_.bestFrom(RunKind::ElementGap, frames) : -HUGE_VAL;
            if (tree_.isCharacter(node))
                bound = std::max({bound, durations_.bestFrom(RunKind::CharacterGap, frames), durations_.bestFrom(RunKind::WordGap, frames)});
            const double score = markEnds_[at(node, newest - frames)] + bound;
            if (score > best) {
                best = score;
                ending = {true, node, newest - frames};
                open = Run{false, frames, newest, newest, node, Pause::None};
            }
        }
    }
    const int longestMark = std::min(static_cast<int>(markEvidence_.size()) - 1, reach);
    for (int node = 0; node < Nodes; ++node) {
        if (!tree_.continues(node))
            continue;
        for (int frames = 1; frames <= longestMark; ++frames) {
            const double bound = std::max(durations_.bestFrom(RunKind::Dit, frames), durations_.bestFrom(RunKind::Dah, frames));
            const double score = markStarts_[at(node, newest - frames)] + markEvidence_[static_cast<std::size_t>(frames)] + bound;
            if (score > best) {
                best = score;
                ending = {false, node, newest - frames};
                open = Run{true, frames, newest, newest, node, Pause::None};
            }
        }
    }
    std::vector<Run> runs;
    if (open) {
        if (open->mark)
            open->evidence = markEvidence_[static_cast<std::size_t>(open->frames)];
        runs.push_back(*open);
    }
    return tracedFrom(ending, std::move(runs));
}

// The reading ending so, traced back to the last run given, after the runs already traced;
// oldest run first.
std::vector<SequenceDecoder::Run> SequenceDecoder::tracedFrom(Ending ending, std::vector<Run> runs) const
{
    auto [mark, node, boundary] = ending;
    const std::int64_t oldest = std::max(first_, newest_ - static_cast<std::int64_t>(Window) + 1);
    while (boundary > oldest && boundary > committed_) {
        Run run{mark, 0, boundary, boundary, node, Pause::None};
        if (mark) {
            run.frames = markFrames_[at(node, boundary)];
            run.evidence = markEvidence(boundary - run.frames, boundary);
            node = MorseCodeTree::parentOf(node);
        } else if (node != 0) {
            run.frames = gapFrames_[at(node, boundary)];
        } else if (rootFrom_[slot(boundary)] != Pause::Silence) {
            run.pause = rootFrom_[slot(boundary)];
            run.frames = pauseFrames_[slot(boundary)];
            run.node = node = pauseNode_[slot(boundary)];
        } else {
            run.pause = Pause::Silence;
            run.node = node = silenceNode_[slot(boundary)];
            run.frames = boundary - silenceOrigin_[slot(boundary)];
            run.decided = silenceEntry_[slot(boundary)];
            if (node < 0)
                break;
        }
        runs.push_back(run);
        boundary -= run.frames;
        mark = !mark;
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

// Gives the characters of the best reading decided up to the boundary.
void SequenceDecoder::commit(std::int64_t until, std::vector<DecodedCharacter>& decoded)
{
    for (const Run& run : bestReading()) {
        if (run.decided <= committed_)
            continue;
        if (run.decided > until)
            break;
        if (run.pause != Pause::None && run.node >= 0)
            decoded.push_back({MorseCodeTree::codeOf(run.node), run.pause != Pause::CharacterGap,
                               sample_[slot(run.end - run.frames)], sample_[slot(newest_)]});
        committedRuns_.push_back({run.mark, static_cast<double>(run.decided - (run.end - run.frames)), run.evidence});
        if (committedRuns_.size() > RunsKept)
            committedRuns_.pop_front();
        committed_ = run.decided;
    }
}

void SequenceDecoder::fitUnit(const std::vector<Run>& pending)
{
    std::deque<TimedRun> runs = committedRuns_;
    for (const Run& run : pending)
        if (run.decided > committed_)
            runs.push_back({run.mark, static_cast<double>(run.frames), run.evidence});
    const std::optional<double> unit = unitFit_.unit(runs);
    if (!unit)
        return;
    if (!unitKnown_ || std::abs(*unit / durations_.unit() - 1) > 0.005)
        durations_.setUnit(*unit);
    unitKnown_ = true;
}

// The frames heard before the unit was known are read again at the unit.
void SequenceDecoder::readAgainFromStart()
{
    std::vector<ToneFrame> frames;
    for (std::int64_t boundary = first_; boundary < newest_; ++boundary) {
        const std::size_t next = slot(boundary + 1);
        const std::size_t here = slot(boundary);
        frames.push_back({sample_[here], heard_[next] - heard_[here], signal_[next] - signal_[here]});
    }
    reset(first_, sample_[slot(first_)]);
    for (const ToneFrame& frame : frames)
        step(frame);
}
