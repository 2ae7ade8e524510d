#pragma once

#include "core/RecordParts.h"
#include "platform/port/common/InputEdges.h"
#include "platform/runtime/TimingPriority.h"
#include "reader/SequenceReading.h"
#include "tone/TimingEstimate.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class BusyGuard;
class Clock;
class Desktop;
class ErrorNote;
class ErrorReporter;
class FileAccess;
class PortIo;
class StopHandler;
struct ActivityFiles;
struct MainControls;

// The parts of the record the reader works with: its own counts and received block, and what it
// reads.
struct ReaderParts {
    ReaderPart& counts;
    TextPart& text;
    // Reading starts a new minute's word count, as a sending mode does.
    WordCountPart& wordCounts;
    const CodesPart& codes;
    const PortPart& registers;
    const PalettePart& palette;
    ErrorNote& errorNote;
};

// Reads Morse from the port's input line (bit 6 of the status register at PortStatus) as the
// port's stamped changes of it; decodes each character through the decode table, shows the text
// in the display box and records it in a file named after the date and time. Thresholds follow
// the sender: every 16 elements they are re-derived from the shortest mark seen, or, with
// tolerant timing, from an estimate of the dit after every mark. Reading audio with the sequence
// decoder, it takes the decoder's characters and word spaces instead of the line's changes, and
// waits for them as it waits for changes, until the time to hand back.
//
// The mark and space counts are in samples of SampleNanoseconds on the monotonic clock, counted
// between the stamped changes: a level counts the whole samples from the previous change (or the
// time counted up to) to the next, the remainder carrying on, so time spent writing and showing a
// character, or in the event loop, still counts as the level held. Between changes the reader
// sleeps until the next change or the time a threshold falls due, whichever comes first. A
// threshold is met by the advance that reaches or crosses it, once.
class Reader {
public:
    // One sample: 2.5 µs, as the virtual unit's scripted input counts. The shortest-mark ceiling of 100,000 samples is then 250 ms, so the
    // first dah threshold (500 ms) splits dits from dahs down to about 3 WPM, 6 WPM included;
    // a 60 WPM dit (20 ms) is 8,000 samples; the no-response timeout (1,000,000) is 2.5 s of mark.
    static constexpr std::int64_t SampleNanoseconds = 2500;
    // However the input behaves, DecodeWord hands control back to the event loop this often:
    // half of 50 ms, since the timer's next tick may come before a click that arrived during
    // a turn, which then waits for the rest of that turn and one more.
    static constexpr std::int64_t HandBackNanoseconds = 25'000'000;

    Reader(ReaderParts parts, MainControls& controls, PortIo& port, Clock& clock, Desktop& desktop, BusyGuard& guard,
           ActivityFiles& files, FileAccess& fileAccess, ErrorReporter& errorReporter, StopHandler& stopHandler);

    // "Read Morse Input": creates the recording and starts the timer in the reading mode.
    void ReadMorse_Click();
    // One timer tick while reading: rolls the display over to a new block after a word's end,
    // then runs DecodeWord.
    void ReadingStep();
    // Follows the input until a word has ended, reading has ended for lack of response, or
    // HandBackNanoseconds have passed, so that the window stays live whatever the input does;
    // the counts carry on unchanged at the next call.
    void DecodeWord();
    // What a Stop does first while reading: the character and word received so far are
    // decoded and recorded, as if the input had fallen silent for a word gap now; the input is
    // no longer watched.
    void RecordPendingWord();
    // Tolerant timing, for audio and rough fists: the thresholds follow a robust estimate of the
    // sender's dit after every mark, and marks and spaces far shorter than a dit are dropped as
    // noise. Otherwise they follow the shortest mark of every 16 elements.
    void setTolerantTiming(bool tolerant) { tolerant_ = tolerant; }
    // Reads the characters the sequence decoder decides in the audio's frames, in place of the
    // input line's changes; they take the same way to the display box and the recording.
    void readSequences(ToneFrameSource& source) { sequence_ = std::make_unique<SequenceReading>(source, clock_); }
    // The priority for a thread that stamps the input's changes, where the port runs one.
    void setInputThreadPriority(TimingPriority& priority) { inputThreadPriority_ = &priority; }

private:
    // A level held for a number of samples: adds them to its count and acts on the thresholds.
    // True when DecodeWord is to return (a word has ended, or reading has ended).
    bool takeSamples(int sample, RecordCount samples);
    // The samples a space of this many gains: with those of a mark just before it that was
    // noise; or, once it is too long to be a dropout inside the mark just ended, with those it
    // held on trial, the mark then ending as an element. Nothing while it is still on trial.
    std::optional<RecordCount> spaceSamples(RecordCount samples);
    // The timing rule: a mark or space of this many samples is far shorter than a dit, noise.
    // Only tolerant timing drops any.
    bool isNoise(RecordCount samples) const;
    // Adds samples to the space and acts on the letter and word thresholds; true at a word end.
    bool advanceSpace(RecordCount samples);
    // The whole samples from the time counted up to until the time given; the remainder carries on.
    RecordCount samplesUntil(std::int64_t time);
    // When the level held now reaches its next threshold, if it has one.
    std::int64_t nextThresholdTime() const;
    void watchInput();
    void endElement();
    void adaptToShortestMark();
    void followSender();
    void endCharacter();
    // A character received: into the block, the display box and the recording.
    void showCharacter(const QString& character);
    // DecodeWord with the sequence decoder: its characters until a word has ended or it is time
    // to hand back.
    void readCharacters();
    // A character the sequence decoder read, and the word's end after it; true at a word end.
    bool takeCharacter(const DecodedCharacter& character);
    void endWord();
    void endForNoResponse();
    void record(const QString& text);
    void recordLine(const QString& line);
    // After a failure the recording cannot be trusted: drop it and return to idle.
    void abandonReading();

    ReaderPart& state_;
    TextPart& text_;
    WordCountPart& wordCounts_;
    const CodesPart& codes_;
    const PortPart& registers_;
    const PalettePart& palette_;
    ErrorNote& errorNote_;
    MainControls& controls_;
    PortIo& port_;
    Clock& clock_;
    Desktop& desktop_;
    BusyGuard& guard_;
    ActivityFiles& files_;
    FileAccess& fileAccess_;
    ErrorReporter& errorReporter_;
    StopHandler& stopHandler_;
    QString recordingName_;
    // The monotonic time up to which the samples have been counted.
    std::int64_t countedUntil_ = 0;
    NormalPriority normalPriority_;
    TimingPriority* inputThreadPriority_ = &normalPriority_;
    std::unique_ptr<InputEdges> edges_;
    // A change taken from the port whose level is still to be counted.
    std::optional<InputEdge> heldEdge_;
    bool tolerant_ = false;
    TimingEstimate senderTiming_;
    // A mark has ended, but the space after it is still too short to tell from a dropout inside
    // the mark (only ever with tolerant timing); this many samples of it so far.
    std::optional<RecordCount> spaceOnTrial_;
    // The sequence decoder's reading, when it reads in place of the line's changes.
    std::unique_ptr<SequenceReading> sequence_;
};
