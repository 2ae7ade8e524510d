#pragma once

#include "CoreRig.h"
#include "codes/DecodeTable.h"
#include "errors/ErrorReporter.h"
#include "platform/port/virtual/VirtualInput.h"
#include "reader/Reader.h"
#include "windows/ErrorWindow.h"

#include <QByteArray>
#include <memory>
#include <numeric>
#include <vector>

// Keying at a steady speed, as runs of samples: dit 1 unit, dah 3, the gap inside a
// character 1, after a character 3, after a word 7.
class Keying {
public:
    explicit Keying(long unit) : unit_(unit) {}

    // Characters written as dots and dashes, separated by blanks; the last ends the word.
    Keying& word(const char* characters)
    {
        for (const char* element = characters; *element != '\0'; ++element) {
            if (*element == ' ') {
                runs.back().samples = 3 * unit_;
                continue;
            }
            runs.push_back({true, (*element == '-' ? 3 : 1) * unit_});
            runs.push_back({false, unit_});
        }
        runs.back().samples = 7 * unit_;
        return *this;
    }

    Keying& then(InputRun run)
    {
        runs.push_back(run);
        return *this;
    }

    std::vector<InputRun> runs;

private:
    long unit_;
};

// The reader as the program builds and wires it, on the core rig's busy guard and Stop handler
// and an error reporter on the error window, with the port's input playing the given runs. The
// decode table and the thresholds stand as start-up leaves them, and the main window is shown.
class ReaderRig : public CoreRig {
public:
    explicit ReaderRig(const std::vector<InputRun>& runs)
        : ReaderRig(std::make_unique<ScriptedInput>(runs),
                    std::accumulate(runs.begin(), runs.end(), 0LL,
                                    [](long long sum, const InputRun& run) { return sum + run.samples; }))
    {
    }
    // The input given, its timeline so many samples long.
    ReaderRig(std::unique_ptr<VirtualInput> input, long long samples) : CoreRig(std::move(input)), inputSamples(samples)
    {
        FillDecodeLevels(state);
        BuildDecodeTable(state);
        state.RxShortestMark = 100000;
        setThresholds(200000, 200000, 700000);
        stopHandler.setBeforeClosingRecording([this] { reader.RecordPendingWord(); });
        // As the started program shows it, so that the notices can be seen coming and going.
        window.show();
    }
    // The input stays at space.
    ReaderRig() : ReaderRig(std::vector<InputRun>{}) {}

    static QString recordingName() { return QStringLiteral("Velkor251203090507.txt"); }
    static QByteArray firstLine() { return "Morse code received, starting 09:05:07 12-25-2003\r\n"; }
    static QByteArray endedLine() { return "Recording ended 09:05:07 12-25-2003\r\n"; }

    // The recording as written so far, without its first line.
    QByteArray body() const
    {
        const QByteArray whole = files.contents(recordingName());
        return whole.startsWith(firstLine()) ? whole.mid(firstLine().size()) : whole;
    }

    // Ticks, as the timer would, until the reader has ended a word or reading has ended.
    void readWord()
    {
        const auto blanks = [this] { return body().count(' '); };
        const qsizetype before = blanks();
        for (int tick = 0; tick < 100000 && state.Mode == Modes::Reading && blanks() == before; ++tick)
            reader.ReadingStep();
    }

    // Ticks until the runs are used up and the reader rests in the silence after them.
    void readToTheEnd()
    {
        for (int tick = 0; tick < 100000 && state.Mode == Modes::Reading; ++tick) {
            reader.ReadingStep();
            if (samplesSoFar() >= inputSamples && state.RxSpaceCount > state.RxWordThreshold)
                return;
        }
    }

    void setThresholds(Velkor1::Count dah, Velkor1::Count letter, Velkor1::Count word)
    {
        state.RxDahThreshold = dah;
        state.RxLetterThreshold = letter;
        state.RxWordThreshold = word;
    }

    // The samples of the input's timeline that have passed: it starts with the clock, at 0, when
    // reading starts.
    long long samplesSoFar() const { return clock.nanoseconds / Reader::SampleNanoseconds; }

    const long long inputSamples; // the runs' whole length
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{errorNote, state, errorWindow.controls(), controls, desktop};
    Reader reader{{state, state, state, state, state, state, errorNote},
                  controls,
                  port,
                  clock,
                  desktop,
                  guard,
                  activityFiles,
                  files,
                  errorReporter,
                  stopHandler};

};
