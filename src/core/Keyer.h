#pragma once

#include "core/KeyAction.h"
#include "core/KeyedItem.h"

#include <cstdint>
#include <functional>
#include <optional>

class BusyGuard;
class Clock;
class Desktop;
class ErrorNote;
class KeyingExecutor;
struct ActivityFiles;
struct CodesPart;
struct KeyerPart;
struct MainControls;
struct PalettePart;
struct PortPart;

// The parts of the record the keyer works with: its own units and counts, and what it reads.
struct KeyerParts {
    KeyerPart& units;
    const CodesPart& codes;
    const PortPart& registers;
    const PalettePart& palette;
    ErrorNote& errorNote;
};

// Keys Morse on D0 and keeps the word counts shown while sending. Timing is counted in
// passes of the calibrated delay loop, and a count of passes stands for a fixed stretch of
// the monotonic clock: Rate passes are 5 ms, so a unit of slider x Rate passes is slider x 5 ms.
// Every key change is due at a deadline that follows from the one before it. A mark runs its
// full length from the moment the key actually went down; the silence after it is counted
// from the mark's deadline, so a late wake-up is taken out of the gap, not added to the
// message. The silence after a character or a word is left pending and waited out before the
// next write to the line, so that the time the caller spends between characters (the timer's
// tick) counts as part of that silence.
// The keyer works out each step's writes and their lengths in ns as it is sent, and hands it to
// the executor, which makes the writes at their deadlines (the keying thread in the program).
// Every source hands it its characters and word spaces through send(); a logger's come with
// the logger's timing and PTT in place of the slider's units.
class Keyer {
public:
    // The largest Rate, either way, the program accepts. Rate counts delay-loop passes in 5 ms; even one pass
    // per clock cycle of a 10 GHz processor would be 5e7 passes, so a billion is past anything a
    // machine could measure, and a larger number in the settings file is a corrupted one.
    static constexpr std::int64_t MaxRate = 1'000'000'000;
    // The speed slider's top setting.
    static constexpr int MaxSpeedSetting = 40;

    Keyer(KeyerParts parts, MainControls& controls, KeyingExecutor& executor, Clock& clock, Desktop& desktop,
          BusyGuard& guard, ActivityFiles& files);

    // The speed slider's change: the units follow the slider at once, in any mode.
    void HScroll1_Change();
    // Returns once everything handed over is keyed and the pending deadline is reached (at once
    // when it has passed), through the clock's sleep; DelayCounter, the count of the wait that
    // was pending, is 0 afterwards.
    void CountDown();
    // Measures Rate, the delay-loop passes in 1/200 s. Blocks for one to two seconds.
    void CalibrateRate();
    // Set Timing: calibrates, keeps the new Rate and says so.
    void SetRate_Click();
    // What keeps the new Rate once it is measured (the settings file).
    void setAfterCalibration(std::function<void()> keepRate) { afterCalibration_ = std::move(keepRate); }
    // Keys what a source hands over next; a character's trailing silence is left pending.
    void send(const KeyedItem& item);
    // Keys CodeTable(CharCode) in the slider's units; its trailing silence is left pending.
    void SendCharacter();
    // What is sent from here to handOver() is one step: Stop lets it end whole.
    void gatherStep() { gathering_ = true; }
    // Hands over what was gathered.
    void handOver();
    // Key up and one word space, left pending.
    void SendWordGap();
    // Writes the data register's value once what is being keyed has been written, without
    // waiting out the silence after it: the keyboard as a straight key (1 down, 0 up), a
    // logger's PTT.
    void writeAtOnce(int value);
    // A logger's abort: nothing more of what was handed over is keyed, and the line goes up
    // at once, in the middle of a mark if need be.
    void cutShort();
    // When the silence after the last write handed over ends, on the monotonic clock.
    std::int64_t silenceEnds();
    // True when the source may hand over its next step: at most one waits beyond the one keyed.
    bool readyForNextStep();
    // True while something handed over is still being keyed.
    bool keying();
    // Resets the word counts and labels as a sending mode starts.
    void BeginSession();
    // Updates the word counts when the minute digits of the time have changed; true when it did.
    bool MinuteTest();
    void UpdateWordRate();

private:
    // One read of the seconds timer, cut to whole seconds and kept where the optimiser must keep it.
    float readWholeSecond();
    // In the order of LineTiming's lengths and of the units they stand for.
    enum class Stretch { Dit, Dah, ElementGap, LetterGap, WordGap };
    // How long a stretch holds, in ns: the logger's timing, or the slider's passes left in
    // DelayCounter.
    std::int64_t lengthOf(Stretch stretch, const std::optional<LineTiming>& timing);
    void keyCharacter(const std::optional<LineTiming>& timing);
    void keyWordGap(const std::optional<LineTiming>& timing);
    // Counts a character sent, a fifth of a word, for the word-rate labels.
    void CountCharacter();
    // Adds a write of the value to the step, holding it for the length.
    void keyLine(int value, std::int64_t nanoseconds, bool holdFromWrite = false);
    void handOverUnlessGathering();
    void recomputeUnits();
    // The time of a count of passes at the current Rate, in ns.
    std::int64_t passesToNanoseconds(std::int64_t passes) const;

    KeyerPart& units_;
    const CodesPart& codes_;
    const PortPart& registers_;
    const PalettePart& palette_;
    ErrorNote& errorNote_;
    MainControls& controls_;
    KeyingExecutor& executor_;
    Clock& clock_;
    Desktop& desktop_;
    BusyGuard& guard_;
    ActivityFiles& files_;
    std::function<void()> afterCalibration_;
    volatile float lastWholeSecond_ = 0;
    KeyingStep step_;
    bool gathering_ = false;
};
