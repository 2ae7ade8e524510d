#pragma once

#include "TestSystem.h"
#include "codes/DecodeTable.h"
#include "core/BusyGuard.h"
#include "core/StopHandler.h"
#include "platform/port/VirtualInput.h"
#include "reader/Reader.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

// The scripted Morse input, counting its reads so a test can tell how far the reader has sampled.
class CountingInput : public VirtualInput {
public:
    explicit CountingInput(const std::vector<InputRun>& runs)
        : script_(runs), length_(std::accumulate(runs.begin(), runs.end(), 0LL,
                                                 [](long long sum, const InputRun& run) { return sum + run.reads; }))
    {
    }

    bool readMark(std::uint8_t dataRegister) override
    {
        ++reads;
        if (onRead)
            onRead(reads);
        return script_.readMark(dataRegister);
    }

    bool isUsedUp() const { return reads >= length_; }

    long long reads = 0;
    // Runs at every read with the number of reads so far.
    std::function<void(long long)> onRead;

private:
    ScriptedInput script_;
    long long length_;
};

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
                runs.back().reads = 3 * unit_;
                continue;
            }
            runs.push_back({true, (*element == '-' ? 3 : 1) * unit_});
            runs.push_back({false, unit_});
        }
        runs.back().reads = 7 * unit_;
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

// A whole system on fakes whose port input plays the given runs, with a reader on it
// whose thresholds and decode table stand as start-up leaves them.
class ReaderRig {
public:
    explicit ReaderRig(const std::vector<InputRun>& runs) : ReaderRig(std::make_unique<CountingInput>(runs)) {}
    // The input stays at space.
    ReaderRig() : ReaderRig(std::vector<InputRun>{}) {}

    static QString recordingName() { return QStringLiteral("Velkor251203090507.txt"); }
    static QByteArray firstLine() { return "Morse code received, starting 09:05:07 12-25-2003\r\n"; }
    static QByteArray endedLine() { return "Recording ended 09:05:07 12-25-2003\r\n"; }

    // The recording as written so far, without its first line.
    QByteArray body() const
    {
        const QByteArray whole = t.files.contents(recordingName());
        return whole.startsWith(firstLine()) ? whole.mid(firstLine().size()) : whole;
    }

    // Ticks until the runs are used up and the reader rests in the silence after them.
    void readToTheEnd()
    {
        for (int tick = 0; tick < 100000 && t.state().Mode == Modes::Reading; ++tick) {
            reader.ReadingStep();
            if (input.isUsedUp() && t.state().RxSpaceCount > t.state().RxWordThreshold)
                return;
        }
    }

    void setThresholds(Velkor1::Count dah, Velkor1::Count letter, Velkor1::Count word)
    {
        t.state().RxDahThreshold = dah;
        t.state().RxLetterThreshold = letter;
        t.state().RxWordThreshold = word;
    }

    CountingInput& input; // owned by the port
    TestSystem t;
    BusyGuard guard{t.state(), t.controls(), t.desktop};
    StopHandler stopHandler{t.state(), t.controls(), t.system.activityFiles(), t.port, t.clock};
    Reader reader{t.state(), t.controls(), t.port, t.clock, t.desktop, guard, t.system.activityFiles(),
                  t.files, t.system.errorReporter(), stopHandler};

private:
    explicit ReaderRig(std::unique_ptr<CountingInput> counting) : input(*counting), t(std::move(counting))
    {
        FillDecodeLevels(t.state());
        BuildDecodeTable(t.state());
        t.state().RxShortestMark = 100000;
        setThresholds(200000, 200000, 700000);
        // Every read of the seconds timer moves it on, so a silence hands back control.
        t.clock.advanceOnEveryRead(0.01);
    }
};
