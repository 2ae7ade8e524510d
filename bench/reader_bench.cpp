// How well and how fast the Morse reader reads, in real time, through the virtual unit's player
// and the program's own 1 ms timer:
// - the character error rate of a fixed pseudo-random text at 6 to 60 WPM, with no jitter, with
//   10 % even jitter and with 10 % Gaussian jitter, scored from the first character and after the
//   first word (the reader starts at the speed start-up gives and learns the sender's in 16 elements);
// - how long a hand-back to the event loop takes, and the longest turn of the reader;
// - the time from a click on Stop to Mode 0 while reading noise;
// - the share of a core the reader takes while reading Morse (CPU time of the whole process over
//   the time it read).
//
//   reader_bench [--load[=N]] [--words=N]
//   --load[=N] with N busy processes per core (one when not given), started here and killed at the end
//   --words=N  words read per speed and jitter (default 10); a run lasts N × 60 / WPM seconds

#include "CpuLoad.h"
#include "Measures.h"
#include "SilentDesktop.h"
#include "codes/DecodeTable.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/InlineKeying.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/port/MorsePlayer.h"
#include "platform/port/VirtualPort.h"
#include "platform/system/SystemClock.h"
#include "reader/Reader.h"
#include "windows/ErrorWindow.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int TextLength = 500;

std::int64_t now()
{
    return steadyNanoseconds();
}

double milliseconds(std::int64_t nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

// Noise: the level flips every 1 to 4 samples, for ever.
class NoiseInput : public VirtualInput {
public:
    std::optional<InputEdge> nextChange() override
    {
        at_ += static_cast<std::int64_t>(1 + random_() % 4) * Reader::SampleNanoseconds;
        mark_ = !mark_;
        return InputEdge{at_, mark_};
    }

private:
    std::mt19937 random_{1};
    std::int64_t at_ = 0;
    bool mark_ = false;
};

// The reader as the program builds and wires it, freshly started, on the virtual unit with the
// given input and the system clock, ticked by the main window's timer; recordings go to a
// temporary folder. Notes how long each turn of the reader and each hand-back between turns took.
class ReaderBench {
public:
    explicit ReaderBench(std::unique_ptr<VirtualInput> input) : port(std::move(input))
    {
        FillDecodeLevels(state);
        BuildDecodeTable(state);
        state.RxShortestMark = 100000;
        state.RxDahThreshold = 200000;
        state.RxLetterThreshold = 200000;
        state.RxWordThreshold = 700000;
        state.PortData = 888;
        state.PortStatus = 889;
        stopHandler.setBeforeClosingRecording([this] { reader.RecordPendingWord(); });
        QObject::connect(controls.Timer1, &QTimer::timeout, [this] {
            const std::int64_t start = now();
            if (lastTurnEnd_ != 0)
                handBacks.push_back(start - lastTurnEnd_);
            reader.ReadingStep();
            lastTurnEnd_ = now();
            longestTurn = std::max(longestTurn, lastTurnEnd_ - start);
        });
    }

    // Reads in the event loop until stopAfter nanoseconds have passed, then clicks Stop.
    void readFor(std::int64_t stopAfter)
    {
        QEventLoop loop;
        lastTurnEnd_ = 0;
        reader.ReadMorse_Click();
        QTimer::singleShot(static_cast<int>(stopAfter / 1'000'000), Qt::PreciseTimer, [this, &loop] {
            stopHandler.StopIt_Click();
            loop.quit();
        });
        loop.exec();
    }

    // The recording's body: its second line.
    QString body() const
    {
        const QDir dir(folder.path());
        const QStringList names = dir.entryList({QStringLiteral("Velkor*.txt")}, QDir::Files, QDir::Time);
        QFile recording(dir.filePath(names.value(0)));
        if (!recording.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(recording.readAll()).split(QStringLiteral("\r\n")).value(1);
    }

    std::vector<std::int64_t> handBacks;
    std::int64_t longestTurn = 0;

    QTemporaryDir folder;
    VirtualPort port;
    SystemClock clock;
    SilentDesktop desktop;
    DiskFileAccess files{QFile::encodeName(folder.path())};
    Velkor1 state;
    ActivityFiles activityFiles;
    MainWindow mainWindow;
    ErrorWindow errorWindow;
    MainControls& controls = mainWindow.controls();
    BusyGuard guard{state, controls, desktop};
    InlineKeying keying{port, clock};
    StopHandler stopHandler{state, controls, activityFiles, port, clock, keying};
    ErrorReporter errorReporter{state, errorWindow.controls(), controls, desktop};
    Reader reader{state, controls, port, clock, desktop, guard, activityFiles, files, errorReporter, stopHandler};

private:
    std::int64_t lastTurnEnd_ = 0;
};

// A fixed pseudo-random text of letters, digits and a few signs in words of 1 to 7 characters.
QString benchText()
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789.,?/=");
    std::mt19937 random(20031225);
    QString text;
    while (text.size() < TextLength) {
        const int wordLength = 1 + static_cast<int>(random() % 7);
        for (int index = 0; index < wordLength; ++index)
            text += alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
        text += QLatin1Char(' ');
    }
    return text;
}

// Edits needed to turn `read` into `expected`; with freeStart, whatever `read` holds before the
// part that matches is free.
int edits(const QString& expected, const QString& read, bool freeStart)
{
    std::vector<int> previous(static_cast<std::size_t>(read.size()) + 1);
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = freeStart ? 0 : static_cast<int>(j);
    std::vector<int> current(previous.size());
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= read.size(); ++j) {
            const auto at = static_cast<std::size_t>(j);
            const int substitution = previous[at - 1] + (expected[i - 1] == read[j - 1] ? 0 : 1);
            current[at] = std::min({substitution, previous[at] + 1, current[at - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

struct Score {
    double fromFirstCharacter;
    double afterFirstWord;
};

// Plays the first `words` words of the text and stops in the gap after the last of them.
Score readWords(const QString& text, int words, const MorsePlayback& timing, std::vector<std::int64_t>& handBacks,
                std::int64_t& longestTurn)
{
    MorsePlayback playback = timing;
    playback.text = text.section(QLatin1Char(' '), 0, words - 1) + QLatin1Char(' ');
    // The pass ends with the last word's gap of 7 units; Stop is clicked 2.5 units into it, after
    // the character has ended, and acts within 50 ms, before the pass starts again.
    double passSeconds = 0;
    for (const MorseTone& tone : morseTones(playback))
        passSeconds += tone.seconds;
    const double unitSeconds = 1.2 / playback.wordsPerMinute;
    const auto stopAfter = static_cast<std::int64_t>((passSeconds - 4.5 * unitSeconds) * 1e9);

    ReaderBench bench(std::make_unique<MorsePlayer>(playback));
    bench.readFor(stopAfter);
    handBacks.insert(handBacks.end(), bench.handBacks.begin(), bench.handBacks.end());
    longestTurn = std::max(longestTurn, bench.longestTurn);

    const QString expected = playback.text;
    const QString read = bench.body();
    const QString afterFirst = expected.section(QLatin1Char(' '), 1);
    return {edits(expected, read, false) / static_cast<double>(expected.size()),
            edits(afterFirst, read, true) / static_cast<double>(afterFirst.size())};
}

double percentile(std::vector<std::int64_t> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return milliseconds(values[at]);
}

void printAccuracy(int words)
{
    const QString text = benchText();
    struct Jitter {
        const char* name;
        double even;
        double gaussian;
    };
    const Jitter jitters[] = {{"0%", 0, 0}, {"10% even", 0.1, 0}, {"10% gauss", 0, 0.1}};
    std::printf("Character error rate in real time, %d words per run (from the first character / after the first word)\n",
                words);
    std::printf("%5s", "WPM");
    for (const Jitter& jitter : jitters)
        std::printf(" %19s", jitter.name);
    std::printf("\n");
    std::vector<std::int64_t> handBacks;
    std::int64_t longestTurn = 0;
    for (const double wordsPerMinute : {6.0, 10.0, 20.0, 40.0, 60.0}) {
        std::printf("%5.0f", wordsPerMinute);
        for (const Jitter& jitter : jitters) {
            MorsePlayback timing;
            timing.wordsPerMinute = wordsPerMinute;
            timing.jitter = jitter.even;
            timing.gaussianJitter = jitter.gaussian;
            const Score score = readWords(text, words, timing, handBacks, longestTurn);
            std::printf("      %5.3f / %5.3f", score.fromFirstCharacter, score.afterFirstWord);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf("Hand-back to the event loop (end of one turn to the start of the next, %zu of them): "
                "median %.2f ms, p99 %.2f ms, max %.2f ms; longest turn %.2f ms\n",
                handBacks.size(), percentile(handBacks, 0.5), percentile(handBacks, 0.99),
                percentile(handBacks, 1), milliseconds(longestTurn));
    std::fflush(stdout);
}

void printStopLatency()
{
    constexpr int Clicks = 20;
    std::mt19937 random(7);
    std::vector<std::int64_t> latencies;
    ReaderBench bench(std::make_unique<NoiseInput>());
    for (int click = 0; click < Clicks; ++click) {
        const std::int64_t delay = (100 + random() % 300) * 1'000'000LL;
        QEventLoop loop;
        bench.reader.ReadMorse_Click();
        const std::int64_t clickAt = now() + delay;
        QTimer::singleShot(static_cast<int>(delay / 1'000'000), Qt::PreciseTimer, [&] {
            bench.stopHandler.StopIt_Click();
            if (bench.state.Mode == Modes::Idle)
                latencies.push_back(now() - clickAt);
            loop.quit();
        });
        loop.exec();
    }
    std::printf("Stop while reading noise, click to Mode 0 (%d clicks): median %.1f ms, max %.1f ms\n", Clicks,
                percentile(latencies, 0.5), percentile(latencies, 1));
    std::fflush(stdout);
}

void printCpuShare()
{
    constexpr std::int64_t ReadFor = 5'000'000'000;
    std::printf("CPU while reading PARIS for %.0f s (the whole process, event loop included):", ReadFor / 1e9);
    for (const double wordsPerMinute : {20.0, 60.0}) {
        MorsePlayback playback;
        playback.text = QStringLiteral("PARIS ");
        playback.wordsPerMinute = wordsPerMinute;
        ReaderBench bench(std::make_unique<MorsePlayer>(playback));
        const double cpuBefore = cpuSeconds();
        const std::int64_t start = now();
        bench.readFor(ReadFor);
        const double share = (cpuSeconds() - cpuBefore) / (static_cast<double>(now() - start) / 1e9);
        std::printf(" %.0f WPM %.2f %% of a core%s", wordsPerMinute, 100 * share, wordsPerMinute < 60 ? "," : "\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int loadPerCoreAsked = 0;
    int words = 10;
    for (int arg = 1; arg < argc; ++arg) {
        if (loadPerCore(argv[arg]) > 0)
            loadPerCoreAsked = loadPerCore(argv[arg]);
        else if (std::strncmp(argv[arg], "--words=", 8) == 0)
            words = std::max(2, std::atoi(argv[arg] + 8));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::unique_ptr<CpuLoad> load;
    if (loadPerCoreAsked > 0)
        load = std::make_unique<CpuLoad>(loadPerCoreAsked);
    std::printf("%s; one sample = %.1f us\n",
                load ? QStringLiteral("Loaded: %1 busy processes").arg(load->count()).toLatin1().constData() : "Idle",
                Reader::SampleNanoseconds / 1e3);
    printCpuShare();
    printAccuracy(words);
    printStopLatency();
    return 0;
}
