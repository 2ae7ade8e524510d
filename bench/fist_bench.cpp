// How well rough fists on a key line are read, beside libcw's receiver:
// - a fixed pseudo-random text of letters and digits keyed by the virtual unit's player (PARIS
//   timing) at 15, 20 and 30 WPM with no jitter, 10 % and 20 % Gaussian jitter and 20 % even
//   jitter, eight seeds each, as runs of the reader's 2.5 us samples;
// - each read offline, on a fake clock, so nothing waits on real time: by the reader as the
//   program wires it, with the shortest-mark rule and with the tolerant timing, and, when the
//   build found libcw (Debian: libcw-dev), by libcw's receiver fed the same key changes as
//   timestamps, adaptive receive on from the true speed, tolerance and noise-spike threshold at
//   libcw's defaults;
// - the character error rate after the first word (case ignored, blanks collapsed): the mean over
//   the seeds and the worst;
// - then a clean 20 WPM text with one mark of a single sample in the third word gap, scored from
//   the fourth word on: a reader that takes the spike for keying must not lose what follows.
//
// The jitter's draws are the same at every speed, so the speeds differ only where a reader counts
// a fixed time (libcw's noise-spike threshold).
//
//   fist_bench     (a few seconds)

#include "OfflineReading.h"
#include "TextScore.h"
#include "platform/port/virtual/MorsePlayer.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#ifdef VELKOR_WITH_LIBCW
#include <cerrno>
#include <libcw.h>
#include <sys/time.h>
#endif

namespace {

constexpr int TextLength = 300;
constexpr double SamplesPerSecond = 1e9 / Reader::SampleNanoseconds;
// The word gap the one-sample mark goes into, counted from 1.
constexpr int SpikedWordGap = 3;

struct Fist {
    const char* name;
    double evenJitter;
    double gaussianJitter;
};

constexpr Fist Fists[] = {{"no jitter", 0, 0}, {"10% gauss", 0, 0.1}, {"20% gauss", 0, 0.2}, {"20% even", 0.2, 0}};
constexpr double Speeds[] = {15, 20, 30};
constexpr std::uint32_t Seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

QString sentText()
{
    return lettersAndDigitsText(TextLength);
}

#ifdef VELKOR_WITH_LIBCW
// A time on the runs' timeline in whole microseconds, as libcw takes it.
timeval timestampAt(std::int64_t sample)
{
    const std::int64_t microseconds = sample * Reader::SampleNanoseconds / 1000;
    return {static_cast<time_t>(microseconds / 1'000'000), static_cast<suseconds_t>(microseconds % 1'000'000)};
}

// Takes the character libcw's receiver has decided by the sample given, with a blank after it at
// a word's end, and clears it so that the next mark may start. Nothing while the character may
// still go on, or when none was received.
void takeCharacter(std::int64_t sample, QString& text)
{
    const timeval at = timestampAt(sample);
    char character = 0;
    bool endOfWord = false;
    bool error = false;
    if (cw_receive_character(&at, &character, &endOfWord, &error) == CW_SUCCESS) {
        text += QLatin1Char(character);
    } else if (errno == ENOENT) {
        // Dots and dashes that make no character: nothing is read, but the word may have ended.
        std::vector<char> representation(static_cast<std::size_t>(cw_get_receive_buffer_capacity()) + 1);
        cw_receive_representation(&at, representation.data(), &endOfWord, &error);
    } else {
        return;
    }
    if (endOfWord)
        text += QLatin1Char(' ');
    cw_clear_receive_buffer();
}

// libcw's reading of the runs: each mark's start and end as timestamps, the character asked for
// where it can be decided (as the next mark starts, and at the end).
QString libcwText(const std::vector<InputRun>& runs, double wordsPerMinute)
{
    // The speed can be set only while adaptive receive is off. Tolerance and noise-spike threshold
    // are never set: libcw resets them only through a generator, and the receiver needs none.
    cw_disable_adaptive_receive();
    cw_reset_receive();
    cw_reset_receive_statistics();
    cw_set_receive_speed(static_cast<int>(std::lround(wordsPerMinute)));
    cw_enable_adaptive_receive();

    QString text;
    std::int64_t sample = 0;
    bool mark = false;
    for (const InputRun& run : runs) {
        if (run.mark != mark) {
            const timeval at = timestampAt(sample);
            if (run.mark) {
                takeCharacter(sample, text);
                cw_start_receive_tone(&at);
            } else {
                cw_end_receive_tone(&at);
            }
            mark = run.mark;
        }
        sample += run.samples;
    }
    if (mark) {
        const timeval at = timestampAt(sample);
        cw_end_receive_tone(&at);
    }
    takeCharacter(sample, text);
    return text;
}
#endif

using ReadRuns = std::function<QString(const std::vector<InputRun>& runs, double wordsPerMinute)>;

struct Reading {
    const char* name;
    ReadRuns read;
};

std::vector<Reading> readings()
{
    std::vector<Reading> readings{
        {"shortest-mark", [](const std::vector<InputRun>& runs, double) { return readRunsOffline(runs, false); }},
        {"tolerant", [](const std::vector<InputRun>& runs, double) { return readRunsOffline(runs, true); }},
    };
#ifdef VELKOR_WITH_LIBCW
    readings.push_back({"libcw", libcwText});
#endif
    return readings;
}

MorsePlayback playbackOf(const QString& text, double wordsPerMinute, const Fist& fist, std::uint32_t seed)
{
    MorsePlayback playback;
    playback.text = text;
    playback.wordsPerMinute = wordsPerMinute;
    playback.jitter = fist.evenJitter;
    playback.gaussianJitter = fist.gaussianJitter;
    playback.seed = seed;
    return playback;
}

void printHeading(const char* first, const char* second, const std::vector<Reading>& readings)
{
    std::printf("%-5s %-10s", first, second);
    for (const Reading& reading : readings)
        std::printf("  %15s", reading.name);
    std::printf("\n");
}

// Each reader's error rate after the first word over the seeds: mean / worst.
void printFistRow(const QString& text, double wordsPerMinute, const Fist& fist, const std::vector<Reading>& readings)
{
    std::printf("%-5.0f %-10s", wordsPerMinute, fist.name);
    std::fflush(stdout);
    const QString sent = normalised(text);
    for (const Reading& reading : readings) {
        double sum = 0;
        double worst = 0;
        for (const std::uint32_t seed : Seeds) {
            const std::vector<InputRun> runs = morseRuns(playbackOf(text, wordsPerMinute, fist, seed), SamplesPerSecond);
            const double rate = characterErrorRates(sent, normalised(reading.read(runs, wordsPerMinute))).afterFirstWord;
            sum += rate;
            worst = std::max(worst, rate);
        }
        std::printf("  %6.3f / %6.3f", sum / std::size(Seeds), worst);
        std::fflush(stdout);
    }
    std::printf("\n");
}

// The runs with a mark of one sample in the middle of the word gap given, counted from 1; a word
// gap is a space of more than five units, which clean keying gives only between words.
std::vector<InputRun> withSpikeInWordGap(const std::vector<InputRun>& runs, double wordsPerMinute, int wordGap)
{
    const double longestLetterGap = 5 * 1.2 / wordsPerMinute * SamplesPerSecond;
    std::vector<InputRun> spiked;
    int gaps = 0;
    for (const InputRun& run : runs) {
        if (!run.mark && run.samples > longestLetterGap && ++gaps == wordGap) {
            const long before = run.samples / 2;
            spiked.push_back({false, before});
            spiked.push_back({true, 1});
            spiked.push_back({false, run.samples - before - 1});
        } else {
            spiked.push_back(run);
        }
    }
    return spiked;
}

void printSpikeRow(const QString& text, const std::vector<Reading>& readings)
{
    constexpr double WordsPerMinute = 20;
    const std::vector<InputRun> runs =
        withSpikeInWordGap(morseRuns(playbackOf(text, WordsPerMinute, Fists[0], Seeds[0]), SamplesPerSecond),
                           WordsPerMinute, SpikedWordGap);
    // Whatever was read before the text after the spike starts to match is not counted.
    const QString afterSpike = normalised(text.section(QLatin1Char(' '), SpikedWordGap));
    std::printf("%-5.0f %-10s", WordsPerMinute, "1-sample");
    for (const Reading& reading : readings) {
        const QString read = normalised(reading.read(runs, WordsPerMinute));
        std::printf("  %15.3f", edits(afterSpike, read, true) / static_cast<double>(afterSpike.size()));
        std::fflush(stdout);
    }
    std::printf("\n");
}

void printReceiverSetup()
{
#ifdef VELKOR_WITH_LIBCW
    const int version = cw_version();
    std::printf("libcw library %d.%d (cw_version): receiver only, no generator; adaptive receive on from the true\n"
                "speed, tolerance %d %%, noise-spike threshold %d us (its defaults); a character is asked for as\n"
                "the next mark starts and at the end\n",
                version >> 16, version & 0xffff, cw_get_tolerance(), cw_get_noise_spike_threshold());
#else
    std::printf("libcw was not found when this was built (apt-get install libcw-dev): no comparison\n");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString text = sentText();
    const std::vector<Reading> all = readings();

    std::printf("A text of %lld characters keyed on a key line, read offline; one sample = %.1f us\n",
                static_cast<long long>(text.size()), Reader::SampleNanoseconds / 1e3);
    printReceiverSetup();
    std::printf("\nCER after the first word, mean / worst of %zu seeds\n", std::size(Seeds));
    printHeading("WPM", "fist", all);
    for (const double wordsPerMinute : Speeds)
        for (const Fist& fist : Fists)
            printFistRow(text, wordsPerMinute, fist, all);
    std::printf("\nCER from word %d on, with one mark of one sample in word gap %d, clean\n", SpikedWordGap + 1,
                SpikedWordGap);
    printHeading("WPM", "fist", all);
    printSpikeRow(text, all);
    return 0;
}
