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
#include "TextScore.h"
#include "WiredReader.h"
#include "platform/port/virtual/MorsePlayer.h"
#include "platform/port/virtual/VirtualPort.h"
#include "platform/system/SystemClock.h"

#include <QApplication>
#include <QEventLoop>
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

// The reader on the virtual unit with the given input and the system clock, ticked by the main
// window's timer. Notes how long each turn of the reader and each hand-back between turns took.
class ReaderBench {
public:
    explicit ReaderBench(std::unique_ptr<VirtualInput> input) : port(std::move(input))
    {
        QObject::connect(wired.controls.Timer1, &QTimer::timeout, [this] {
            const std::int64_t start = now();
            if (lastTurnEnd_ != 0)
                handBacks.push_back(start - lastTurnEnd_);
            wired.reader.ReadingStep();
            lastTurnEnd_ = now();
            longestTurn = std::max(longestTurn, lastTurnEnd_ - start);
        });
    }

    // Reads in the event loop until stopAfter nanoseconds have passed, then clicks Stop.
    void readFor(std::int64_t stopAfter)
    {
        QEventLoop loop;
        lastTurnEnd_ = 0;
        wired.reader.ReadMorse_Click();
        QTimer::singleShot(static_cast<int>(stopAfter / 1'000'000), Qt::PreciseTimer, [this, &loop] {
            wired.stopHandler.StopIt_Click();
            loop.quit();
        });
        loop.exec();
    }

    std::vector<std::int64_t> handBacks;
    std::int64_t longestTurn = 0;

    VirtualPort port;
    SystemClock clock;
    WiredReader wired{port, clock};

private:
    std::int64_t lastTurnEnd_ = 0;
};

// A fixed pseudo-random text of letters, digits and a few signs in words of 1 to 7 characters.
QString benchText()
{
    return pseudoRandomText(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789.,?/="), TextLength);
}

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

    return characterErrorRates(playback.text, bench.wired.body());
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
        bench.wired.reader.ReadMorse_Click();
        const std::int64_t clickAt = now() + delay;
        QTimer::singleShot(static_cast<int>(delay / 1'000'000), Qt::PreciseTimer, [&] {
            bench.wired.stopHandler.StopIt_Click();
            if (bench.wired.state.Mode == Modes::Idle)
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
