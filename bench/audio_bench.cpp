// How well Morse is read from audio, beside the Morse decoders packaged in Debian:
// - WAV files (16-bit mono) of a fixed pseudo-random text of letters and digits, keyed by the
//   tests' tone generator (PARIS timing, 5 ms raised-cosine edges) at 15, 20 and 30 WPM and a
//   pitch of 600-700 Hz: clean, with white Gaussian noise at +10 to -12 dB SNR (noise measured
//   in 2500 Hz), and with 0.1 Hz Rayleigh fading at +3 dB; and a clean sweep at 10 and 40 WPM
//   and 300 and 1200 Hz; and hard cases at +10 dB (20 WPM unless said): a change of speed
//   mid-text (18 to 32, 32 to 18, 12 to 40 and 40 to 12 WPM), a station as strong 150 Hz above
//   the wanted one (the detector told the wanted pitch, as `pitch=` tells it), and static
//   crashes (bursts of noise up to four times the tone, about one a second) on clean audio too;
// - each file read by the program: the tone detector finds the changes, which become the
//   virtual unit's scripted input, and the reader reads them with its tolerant timing on a fake
//   clock, so nothing waits on real time; and by `multimon-ng -a MORSE_CW -t wav` (Debian:
//   multimon-ng, sox) and `morse2ascii` (Debian: morse2ascii), shown as n/a when not installed;
// - the character error rate of each: edit distance over the sent text's length, case ignored
//   and blanks collapsed, scored from the first character and after the first word;
// - the same files read by the sequence decoder on the tone detector's soft evidence;
// - the tone detector's CPU time per second of 48 kHz audio, and at 8 kHz with and without the
//   sequence decoder.
//
//   audio_bench [--wpm=W,...] [--snr=S,...] [--hard=C,...] [--rate=HZ] [--keep=DIR]
//   --wpm=   the speeds, of the clean sweep too (default 15,20,30, and 10,40 for the sweep)
//   --snr=   the rows: dB figures, "clean" and "fading" (default all: clean,10,6,3,0,-3,-6,-9,-12,fading);
//            the clean sweep runs when clean is one of them
//   --hard=  the hard cases: 18to32, 32to18, 12to40, 40to12, neighbour, crashes, crashes10 (default all)
//   --rate=  the WAV files' sample rate (default 8000)
//   --keep=  writes the WAV files to this folder and leaves them there

#include "HardAudio.h"
#include "KeyedTone.h"
#include "Measures.h"
#include "OfflineReading.h"
#include "PeerDecoders.h"
#include "SequenceReading.h"
#include "TextScore.h"
#include "WavWriter.h"
#include "platform/audio/WavFile.h"
#include "tone/ToneDetector.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int TextLength = 300;
constexpr double FadingHz = 0.1;
constexpr double FadingSnrDecibels = 3;
// The detector is handed audio as the capture hands it: 20 ms at a time.
constexpr double BlockSeconds = 0.02;
// After the file the detector hears silence, as a file played once does, long enough for it to
// give its last changes and for the reader to end the last word.
constexpr double SilenceAfterSeconds = 3;
// The peak the keyed tone and its noise stay under, so the WAV is not clipped.
constexpr double Headroom = 0.9;
constexpr double NoisePeaksInDeviations = 4;
// Rayleigh fading with unit mean power rarely exceeds three times the mean amplitude.
constexpr double FadingPeakGain = 3;

QString sentText()
{
    return lettersAndDigitsText(TextLength);
}

// The amplitude that keeps the tone's peaks and the noise's under the headroom.
double amplitudeWithHeadroom(KeyedToneOptions options)
{
    options.amplitude = 1;
    const double peakGain = options.fadingHz ? FadingPeakGain : 1;
    return Headroom / (peakGain + NoisePeaksInDeviations * keyedNoiseDeviation(options));
}

// The samples with the silence after them.
std::vector<float> heard(std::vector<float> samples, int sampleRate)
{
    samples.resize(samples.size() + static_cast<std::size_t>(SilenceAfterSeconds * sampleRate), 0.0f);
    return samples;
}

// The detector's changes in the samples, handed over block by block.
std::vector<ToneEdge> detectedEdges(ToneDetector& detector, const std::vector<float>& samples, int sampleRate)
{
    const auto block = static_cast<std::size_t>(BlockSeconds * sampleRate);
    std::vector<ToneEdge> edges;
    for (std::size_t at = 0; at < samples.size(); at += block)
        detector.analyse(samples.data() + at, std::min(block, samples.size() - at), edges);
    return edges;
}

// The changes as the virtual unit's input over the audio's length: runs of the reader's samples,
// each change rounded to the nearest one.
std::vector<InputRun> inputRuns(const std::vector<ToneEdge>& edges, int sampleRate, std::size_t audioSamples)
{
    const auto readerSample = [sampleRate](std::int64_t sample) {
        return std::lround(static_cast<double>(sample) * 1e9 / Reader::SampleNanoseconds / sampleRate);
    };
    std::vector<InputRun> runs;
    long runStart = 0;
    bool level = false;
    for (const ToneEdge& edge : edges) {
        const long at = readerSample(edge.sample);
        runs.push_back({level, at - runStart});
        runStart = at;
        level = edge.mark;
    }
    runs.push_back({level, readerSample(static_cast<std::int64_t>(audioSamples)) - runStart});
    return runs;
}

// The program's reading of the WAV file: the samples as its WAV reader gives them, the tone
// detector searching for the pitch, then the reader on the changes it found, ticked until the
// input is used up. With a pitch, the detector listens there from the start.
QString velkorText(const QString& wavPath, std::optional<double> pitchHz)
{
    const WavAudio audio = loadWav(QFile::encodeName(wavPath));
    const int sampleRate = audio.sampleRate;
    const std::vector<float> samples = heard(audio.samples, sampleRate);
    ToneDetector detector({sampleRate, pitchHz});
    return readRunsOffline(inputRuns(detectedEdges(detector, samples, sampleRate), sampleRate, samples.size()), true);
}

struct Condition {
    // As --snr= names it.
    const char* name;
    const char* label;
    std::optional<double> snrDecibels;
    std::optional<double> fadingHz;
};

struct Settings {
    std::vector<double> wordsPerMinute{15, 20, 30};
    std::vector<Condition> conditions;
    std::vector<HardCase> hardCases;
    int sampleRate = 8000;
    QString keep;
};

// Runs the three readers on the WAV file and prints their error rates: from the first
// character, and from the sent word given on (counted from 0).
void printScores(const QString& text, int scoredFromWord, const QString& wavPath, std::optional<double> pitchHz)
{
    const QString sent = normalised(text);
    const auto print = [&sent, scoredFromWord](const std::optional<QString>& read) {
        if (!read) {
            std::printf("  %15s", "n/a");
            return;
        }
        const QString readText = normalised(*read);
        std::printf("  %6.3f / %6.3f", characterErrorRates(sent, readText).fromFirstCharacter,
                    errorRateFromWord(sent, readText, scoredFromWord));
    };
    print(velkorText(wavPath, pitchHz));
    print(sequenceText(wavPath, pitchHz));
    print(multimonText(wavPath));
    print(morse2asciiText(wavPath));
    std::printf("\n");
    std::fflush(stdout);
}

// Writes the text keyed with the options, at an amplitude that leaves headroom, to a WAV file at
// the path, runs the three readers on it and prints their scores.
void printReadings(const QString& text, KeyedToneOptions options, const QString& wavPath)
{
    options.amplitude = amplitudeWithHeadroom(options);
    writeWav(wavPath, keyedTone(text, options).samples, options.sampleRate);
    printScores(text, 1, wavPath, std::nullopt);
}

void printHeading(const char* first, const char* second)
{
    std::printf("%-10s %6s  %15s  %15s  %15s  %15s\n", first, second, "Velkor", "sequence", "multimon-ng", "morse2ascii");
}

// The noise's seed for a file of the tables, the same on every run; it also picks the file's
// pitch in 600-700 Hz.
std::uint32_t seedFor(double wordsPerMinute, const Condition& condition)
{
    const double snr = condition.snrDecibels.value_or(20) + (condition.fadingHz ? 40 : 0);
    return static_cast<std::uint32_t>(std::lround(wordsPerMinute * 1000 + (snr + 20) * 37));
}

void printSnrTables(const QString& text, const Settings& settings, const QDir& folder)
{
    for (const double wordsPerMinute : settings.wordsPerMinute) {
        std::printf("\n%.0f WPM, CER from the first character / after the first word\n", wordsPerMinute);
        printHeading("SNR dB", "Hz");
        for (const Condition& condition : settings.conditions) {
            KeyedToneOptions options;
            options.sampleRate = settings.sampleRate;
            options.wordsPerMinute = wordsPerMinute;
            options.snrDecibels = condition.snrDecibels;
            options.fadingHz = condition.fadingHz;
            options.seed = seedFor(wordsPerMinute, condition);
            options.pitchHz = 600 + options.seed % 101;
            std::printf("%-10s %6.0f", condition.label, options.pitchHz);
            std::fflush(stdout);
            printReadings(text, options, folder.filePath(QStringLiteral("wpm%1_%2.wav").arg(wordsPerMinute).arg(QLatin1String(condition.name))));
        }
    }
}

void printCleanSweep(const QString& text, const std::vector<double>& speeds, const Settings& settings, const QDir& folder)
{
    std::printf("\nClean, CER from the first character / after the first word\n");
    printHeading("WPM", "Hz");
    for (const double wordsPerMinute : speeds) {
        for (const double pitchHz : {300.0, 1200.0}) {
            KeyedToneOptions options;
            options.sampleRate = settings.sampleRate;
            options.wordsPerMinute = wordsPerMinute;
            options.pitchHz = pitchHz;
            std::printf("%-10.0f %6.0f", wordsPerMinute, pitchHz);
            std::fflush(stdout);
            printReadings(text, options, folder.filePath(QStringLiteral("clean_wpm%1_%2hz.wav").arg(wordsPerMinute).arg(pitchHz)));
        }
    }
}

// The seed of a hard case's noise, the same on every run whichever cases run; it also picks the
// file's pitch in 600-700 Hz.
std::uint32_t seedFor(const HardCase& hard)
{
    std::uint32_t seed = 2700;
    for (const char* letter = hard.name; *letter != 0; ++letter)
        seed = seed * 31 + static_cast<unsigned char>(*letter);
    return seed;
}

// The cases beyond one steady signal, at 20 WPM unless the case says: the speed changes scored
// after two words of the new speed, the others after the first word.
void printHardCases(const QString& text, const Settings& settings, const QDir& folder)
{
    std::printf("\nHard cases, CER from the first character / after the first word or two words of the new speed\n");
    printHeading("case", "Hz");
    for (const HardCase& hard : settings.hardCases) {
        KeyedToneOptions options;
        options.sampleRate = settings.sampleRate;
        options.seed = seedFor(hard);
        options.pitchHz = 600 + options.seed % 101;
        KeyedToneOptions noisy = options;
        noisy.snrDecibels = 10;
        options.amplitude = amplitudeWithHeadroom(noisy);
        std::printf("%-13s %3.0f", hard.label, options.pitchHz);
        std::fflush(stdout);
        const HardAudio audio = hard.make(text, options);
        const QString wavPath = folder.filePath(QStringLiteral("hard_%1.wav").arg(QLatin1String(hard.name)));
        writeWav(wavPath, audio.samples, options.sampleRate);
        printScores(audio.sent, audio.scoredFromWord, wavPath, audio.pitchHz);
    }
}

// The detector's CPU time over the audio's duration, on the text keyed clean at 20 WPM and 48 kHz.
void printDetectorCpu(const QString& text)
{
    constexpr int SampleRate = 48000;
    KeyedToneOptions options;
    options.sampleRate = SampleRate;
    options.amplitude = amplitudeWithHeadroom(options);
    const std::vector<float> samples = heard(keyedTone(text, options).samples, SampleRate);
    ToneDetector detector({SampleRate, std::nullopt});
    const double before = cpuSeconds();
    const std::vector<ToneEdge> edges = detectedEdges(detector, samples, SampleRate);
    const double used = cpuSeconds() - before;
    const double audioSeconds = static_cast<double>(samples.size()) / SampleRate;
    std::printf("\nTone detector at %d Hz: %.3f s of CPU for %.0f s of audio, %.2f %% of a core (%zu changes)\n", SampleRate,
                used, audioSeconds, 100 * used / audioSeconds, edges.size());
    options.sampleRate = 8000;
    printSequenceCpu(heard(keyedTone(text, options).samples, options.sampleRate), options.sampleRate);
}

std::vector<Condition> allConditions()
{
    return {{"clean", "clean", std::nullopt, std::nullopt}, {"10", "+10", 10, std::nullopt},
            {"6", "+6", 6, std::nullopt},                 {"3", "+3", 3, std::nullopt},
            {"0", "0", 0, std::nullopt},                  {"-3", "-3", -3, std::nullopt},
            {"-6", "-6", -6, std::nullopt},               {"-9", "-9", -9, std::nullopt},
            {"-12", "-12", -12, std::nullopt},            {"fading", "fading +3", FadingSnrDecibels, FadingHz}};
}

QStringList listOption(const char* argument, const char* name)
{
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return {};
    return QString::fromLatin1(argument + length).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    bool speedsGiven = false;
    bool hardGiven = false;
    for (int arg = 1; arg < argc; ++arg) {
        if (const QStringList speeds = listOption(argv[arg], "--wpm="); !speeds.isEmpty()) {
            settings.wordsPerMinute.clear();
            for (const QString& speed : speeds)
                if (speed.toDouble() > 0)
                    settings.wordsPerMinute.push_back(speed.toDouble());
            speedsGiven = true;
        } else if (const QStringList rows = listOption(argv[arg], "--snr="); !rows.isEmpty()) {
            for (const Condition& condition : allConditions())
                if (rows.contains(QLatin1String(condition.name)))
                    settings.conditions.push_back(condition);
        } else if (const QStringList cases = listOption(argv[arg], "--hard="); !cases.isEmpty()) {
            for (const HardCase& hard : hardCases())
                if (cases.contains(QLatin1String(hard.name)))
                    settings.hardCases.push_back(hard);
            hardGiven = true;
        } else if (std::strncmp(argv[arg], "--rate=", 7) == 0) {
            settings.sampleRate = std::atoi(argv[arg] + 7);
        } else if (std::strncmp(argv[arg], "--keep=", 7) == 0) {
            settings.keep = QString::fromLocal8Bit(argv[arg] + 7);
        }
    }
    if (settings.conditions.empty())
        settings.conditions = allConditions();
    if (!hardGiven)
        settings.hardCases = hardCases();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QTemporaryDir temporary;
    if (!settings.keep.isEmpty() && !QDir().mkpath(settings.keep)) {
        std::fprintf(stderr, "audio_bench: cannot make the folder %s\n", qPrintable(settings.keep));
        return 1;
    }
    const QDir folder(settings.keep.isEmpty() ? temporary.path() : settings.keep);
    const QString text = sentText();
    std::printf("Text: %lld characters, the same on every run; WAV files at %d Hz\n", static_cast<long long>(normalised(text).size()),
                settings.sampleRate);
    try {
        printSnrTables(text, settings, folder);
        const bool clean = std::any_of(settings.conditions.begin(), settings.conditions.end(),
                                       [](const Condition& condition) { return !condition.snrDecibels; });
        if (clean)
            printCleanSweep(text, speedsGiven ? settings.wordsPerMinute : std::vector<double>{10, 40}, settings, folder);
        printHardCases(text, settings, folder);
        printDetectorCpu(text);
    } catch (const RunTimeError& error) {
        std::fprintf(stderr, "\naudio_bench: error %d: %s\n", error.number(), qPrintable(error.description()));
        return 1;
    }
    return 0;
}
