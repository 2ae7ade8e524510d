#pragma once

#include "core/KeyAction.h"
#include "core/KeyedItem.h"

#include <cstdint>
#include <optional>

class Clock;
class KeyerEvents;
class KeyingExecutor;
struct CodesPart;
struct KeyerPart;
struct PortPart;

// The parts of the record the keyer works with: its own units and counters, and what it reads.
struct KeyerParts {
    KeyerPart& units;
    const CodesPart& codes;
    const PortPart& registers;
};

// Turns what the sources hand over into timed writes of the key line (D0 of the data register)
// and hands them to the executor, which makes each write at its deadline (the keying thread in
// the program). It drives no control: whoever shows its work listens to its events.
//
// Lengths are counts at the measured Rate, and Rate counts stand for 5 ms of the monotonic
// clock, so a unit of slider x Rate counts is slider x 5 ms. Every key change is due at a
// deadline that follows from the one before it. A mark runs its full length from the moment the
// key actually went down; the silence after it is counted from the mark's deadline, so a late
// wake-up is taken out of the gap, not added to the message. The silence after a character or a
// word is left pending and waited out before the next write to the line, so that the time the
// caller spends between characters (the timer's tick) counts as part of that silence.
// A logger's characters come with the logger's timing and PTT in place of the slider's units.
class Keyer {
public:
    // The largest Rate, either way, the program accepts. Rate counts reads of the seconds timer
    // in 5 ms; even one read per clock cycle of a 10 GHz processor would be 5e7, so a billion is
    // past anything a machine could measure, and a larger number in the settings file is a
    // corrupted one.
    static constexpr std::int64_t MaxRate = 1'000'000'000;
    // The speed slider's top setting.
    static constexpr int MaxSpeedSetting = 40;

    Keyer(KeyerParts parts, KeyingExecutor& executor, Clock& clock, KeyerEvents& events);

    // The units follow the speed setting (the slider's 1 to 40) at once, in any mode.
    void setSpeed(int speedSetting);
    // Measures Rate, the reads of the seconds timer in 1/200 s. Blocks for one to two seconds.
    // The units follow at the next setSpeed.
    void measureRate();
    // Keys what a source hands over next; a character's trailing silence is left pending.
    void send(const KeyedItem& item);
    // What is sent from here to handOver() is one step: Stop lets it end whole.
    void gatherStep() { gathering_ = true; }
    // Hands over what was gathered.
    void handOver();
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

private:
    // One read of the seconds timer, cut to whole seconds and kept where the optimiser must keep it.
    float readWholeSecond();
    // In the order of LineTiming's lengths and of the units they stand for.
    enum class Stretch { Dit, Dah, ElementGap, LetterGap, WordGap };
    // How long a stretch holds, in ns: the logger's timing, or the slider's counts, noted in
    // DelayCounter.
    std::int64_t lengthOf(Stretch stretch, const std::optional<LineTiming>& timing);
    // Keys CodeTable(CharCode), then its trailing silence, left pending.
    void SendCharacter(const KeyedItem& item);
    // Key up and one word space, left pending.
    void SendWordGap(const std::optional<LineTiming>& timing);
    // Adds a write of the value to the step, holding it for the length.
    void keyLine(int value, std::int64_t nanoseconds, bool holdFromWrite = false);
    void handOverUnlessGathering();
    // The time of a count at the current Rate, in ns.
    std::int64_t countToNanoseconds(std::int64_t count) const;

    KeyerPart& units_;
    const CodesPart& codes_;
    const PortPart& registers_;
    KeyingExecutor& executor_;
    Clock& clock_;
    KeyerEvents& events_;
    volatile float lastWholeSecond_ = 0;
    KeyingStep step_;
    bool gathering_ = false;
};
