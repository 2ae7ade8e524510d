// How well and how fast the Morse reader reads: the character error rate once the speed is
// learnt, for a fixed pseudo-random text at several speeds and timing jitters, and the raw
// sampling rate of its loop on an input that costs nothing to read.

#include "SilentDesktop.h"
#include "codes/DecodeTable.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "windows/ErrorWindow.h"
#include "platform/system/Desktop.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/port/MorsePlayer.h"
#include "platform/port/PortIo.h"
#include "platform/system/SystemClock.h"
#include "reader/Reader.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// A real port read costs about a microsecond.
constexpr double SamplesPerSecond = 1e6;
constexpr int TextLength = 500;
// The reader learns the speed within its first 16 elements; these words are not scored.
constexpr int UnscoredWords = 3;

// Plays scripted runs at no cost per read; space once they are used up.
class ScriptedPort : public PortIo {
public:
    explicit ScriptedPort(std::vector<InputRun> runs) : runs_(std::move(runs)) {}

    void Out32(std::int16_t, std::int16_t) override {}
    std::int16_t Inp32(std::int16_t) override
    {
        ++reads;
        while (run_ < runs_.size() && readsInRun_ >= runs_[run_].reads) {
            ++run_;
            readsInRun_ = 0;
        }
        if (run_ == runs_.size())
            return 0;
        ++readsInRun_;
        return runs_[run_].mark ? 64 : 0;
    }
    bool isUsedUp() const { return run_ == runs_.size(); }

    long long reads = 0;

private:
    std::vector<InputRun> runs_;
    std::size_t run_ = 0;
    long readsInRun_ = 0;
};

// A freshly started reader, as start-up leaves it, on a scripted port; recordings go to a temporary folder.
class ReaderBench {
public:
    explicit ReaderBench(std::vector<InputRun> runs) : port(std::move(runs))
    {
        FillDecodeLevels(state);
        BuildDecodeTable(state);
        state.RxShortestMark = 100000;
        state.RxDahThreshold = 200000;
        state.RxLetterThreshold = 200000;
        state.RxWordThreshold = 700000;
        reader.ReadMorse_Click();
    }

    // Reads until the runs are used up and the reader rests in the silence after them; the text read.
    QString readAll()
    {
        while (state.Mode == Modes::Reading && !(port.isUsedUp() && state.RxSpaceCount > state.RxWordThreshold))
            reader.ReadingStep();
        stopHandler.StopIt_Click();
        QFile recording(QDir(folder.path()).filePath(recordingName()));
        if (!recording.open(QIODevice::ReadOnly))
            return {};
        // The body is the recording's second line.
        return QString::fromLatin1(recording.readAll()).split(QStringLiteral("\r\n")).value(1);
    }

    QString recordingName() const
    {
        const QDir dir(folder.path());
        const QStringList names = dir.entryList({QStringLiteral("Velkor*.txt")}, QDir::Files, QDir::Time);
        return names.value(0);
    }

    QTemporaryDir folder;
    ScriptedPort port;
    SystemClock clock;
    SilentDesktop desktop;
    DiskFileAccess files{folder.path()};
    Velkor1 state;
    ActivityFiles activityFiles;
    MainWindow mainWindow;
    ErrorWindow errorWindow;
    MainControls& controls = mainWindow.controls();
    BusyGuard guard{state, controls, desktop};
    StopHandler stopHandler{state, controls, activityFiles, port, clock};
    ErrorReporter errorReporter{state, errorWindow.controls(), controls, desktop};
    Reader reader{state, controls, port, clock, desktop, guard, activityFiles, files, errorReporter, stopHandler};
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
    return text.left(TextLength - 1) + QLatin1Char(' ');
}

// Edits needed to turn the end of `read` into `expected`; whatever `read` holds before that is free.
int editsAgainstTheEnd(const QString& expected, const QString& read)
{
    std::vector<int> previous(static_cast<std::size_t>(read.size()) + 1, 0);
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

QString scoredPart(const QString& text)
{
    return text.section(QLatin1Char(' '), UnscoredWords, -1, QString::SectionSkipEmpty) + QLatin1Char(' ');
}

void printAccuracy()
{
    const QString text = benchText();
    std::printf("Character error rate after the speed is learnt (%d characters, %.0f samples/s)\n", TextLength,
                SamplesPerSecond);
    std::printf("%8s %10s %10s %10s\n", "WPM", "jitter 0%", "jitter 10%", "jitter 20%");
    for (const double wordsPerMinute : {10.0, 20.0, 40.0, 60.0}) {
        std::printf("%8.0f", wordsPerMinute);
        for (const double jitter : {0.0, 0.1, 0.2}) {
            MorsePlayback playback;
            playback.text = text;
            playback.wordsPerMinute = wordsPerMinute;
            playback.jitter = jitter;
            ReaderBench bench(morseRuns(playback, SamplesPerSecond));
            const QString expected = scoredPart(text);
            const int edits = editsAgainstTheEnd(expected, bench.readAll());
            std::printf(" %9.2f%%", 100.0 * edits / static_cast<double>(expected.size()));
        }
        std::printf("\n");
    }
    std::printf("With jitter the errors are word gaps shorter than seven of the shortest marks: two words joined.\n");
    std::fflush(stdout);
}

void printSamplingRate()
{
    using Clock = std::chrono::steady_clock;
    // One long silence: the loop's every-sample path, handing back control every 50 ms.
    ReaderBench bench({{false, 4'000'000'000L}});
    const auto start = Clock::now();
    double seconds = 0;
    while (seconds < 2) {
        bench.reader.ReadingStep();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("Sampling rate of the reading loop on a zero-cost input: %.0f million samples/s\n",
                static_cast<double>(bench.port.reads) / seconds / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    printAccuracy();
    printSamplingRate();
    return 0;
}
