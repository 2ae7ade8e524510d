/*
 * Tests the audio listener and the port built on it, feeding ScriptedSamples stamped from Start
 * and comparing the results with the mark times KeyedTone reports. Watches are asked for edges or
 * frames up to deadlines in the audio's own time. Errors from opening or reading the audio are
 * expected to come out of the watch as RunTimeErrors, and a new watch opens the audio again. Slow
 * openings are held on a promise that the test releases.
 */
#include "KeyedTone.h"
#include "ScriptedSamples.h"
#include "platform/port/common/PortTime.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"
#include "tone/AudioInputPort.h"
#include "tone/AudioInputSource.h"
#include "tone/AudioListener.h"
#include "tone/ToneEvidence.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

namespace {

// Matches KeyedTone's default rate, so sample indices and stamps line up.
constexpr int Rate = 8000;
// Stamps far ahead of the clock, so that a watch never gives up waiting for the audio.
const std::int64_t Start = steadyNanoseconds() + 3'600'000'000'000;

std::int64_t timeOf(std::int64_t sample)
{
    // Sample 8000 lies one second after Start; the division truncates to whole ns.
    return Start + sample * 1'000'000'000 / Rate;
}

KeyedTone paris()
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.wordsPerMinute = 20;
    return keyedTone(QStringLiteral("paris paris paris"), options);
}

struct Opened {
    std::function<std::unique_ptr<SampleSource>()> opener;
    // The counter is shared, so the count the test sees follows every call of every copy of the
    // opener.
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
};

Opened opening(const std::vector<float>& samples, std::optional<RunTimeError> failure = std::nullopt)
{
    Opened opened;
    opened.opener = [samples, failure, count = opened.count]() -> std::unique_ptr<SampleSource> {
        ++*count;
        // Each opening gets a fresh source that reads from the first sample again and carries the
        // same failure.
        return std::make_unique<ScriptedSamples>(Rate, samples, Start, failure);
    };
    return opened;
}

TEST(AudioListener, GivesEachMarkStampedWhereItWasKeyed)
{
    const KeyedTone tone = paris();
    NormalPriority priority;
    // 650 Hz is KeyedTone's default pitch, given here as the listener's pitch.
    AudioListener listener(opening(tone.samples).opener, 650.0, priority);
    const std::unique_ptr<InputEdges> edges = listener.watch();
    // The audio starts in silence, so the watch begins at space.
    ASSERT_FALSE(edges->startLevel());

    // A mark's end is known once the audio has been analysed up to it, however fast. The
    // detector fits its filter to the speed on the first word.
    const std::size_t firstWordMarks = 14;
    for (std::size_t index = 0; index < tone.marks.size(); ++index) {
        const KeyedMark& mark = tone.marks[index];
        // The first "paris" keys 14 marks (P 4, A 2, R 3, I 2, S 3), which get 25 ms of slack;
        // every later mark gets 3 ms.
        const std::int64_t within = index < firstWordMarks ? 25'000'000 : 3'000'000;
        // Asking up to the mark's end must yield its rise; the fall must then come within 100 ms
        // past that end.
        const std::optional<InputEdge> rise = edges->nextEdge(timeOf(mark.end));
        const std::optional<InputEdge> fall = edges->nextEdge(timeOf(mark.end) + 100'000'000);
        ASSERT_TRUE(rise && fall);
        EXPECT_TRUE(rise->mark);
        EXPECT_FALSE(fall->mark);
        EXPECT_NEAR(rise->nanoseconds, timeOf(mark.begin), within) << "mark " << index;
        EXPECT_NEAR(fall->nanoseconds, timeOf(mark.end), within) << "mark " << index;
    }
}

TEST(AudioListener, AWatchWaitsForTheAudioUpToItsDeadlineBeforeSayingNothingCame)
{
    const KeyedTone tone = paris();
    NormalPriority priority;
    AudioListener listener(opening(tone.samples).opener, 650.0, priority);
    const std::unique_ptr<InputEdges> edges = listener.watch();

    // The silence before the first mark: nothing, though the audio is analysed after the call.
    EXPECT_FALSE(edges->nextEdge(timeOf(tone.marks.front().begin) - 20'000'000));
    // By 20 ms past the first mark's begin, its rise must have come.
    const std::optional<InputEdge> rise = edges->nextEdge(timeOf(tone.marks.front().begin) + 20'000'000);
    ASSERT_TRUE(rise);
    EXPECT_TRUE(rise->mark);
}

TEST(AudioListener, AFailureOfTheAudioIsRaisedByTheWatchAndTheNextWatchOpensItAgain)
{
    NormalPriority priority;
    // A tenth of a second of silence, followed by the failure once the source runs out.
    const Opened opened =
        opening(std::vector<float>(800, 0.0F), RunTimeError(ErrorNumber::DeviceIoError, QStringLiteral("gone")));
    AudioListener listener(opened.opener, std::nullopt, priority);
    const std::unique_ptr<InputEdges> edges = listener.watch();

    try {
        // The deadline, a second in, lies past the audio, so reading reaches the end and hits the
        // failure.
        edges->nextEdge(timeOf(8000));
        FAIL() << "the failure was not raised";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceIoError);
    }
    const std::unique_ptr<InputEdges> again = listener.watch();
    // The first watch opened the audio once, and the second opened it again.
    EXPECT_EQ(*opened.count, 2);
}

// The reader decodes the frames itself: it must have every one, in order, whatever batches they
// come in, and then the failure that ended the audio.
TEST(AudioListener, AFrameWatchGetsEveryFrameInOrderAndThenTheFailure)
{
    const KeyedTone tone = paris();
    NormalPriority priority;
    const RunTimeError gone(ErrorNumber::DeviceIoError, QStringLiteral("gone"));
    AudioListener listener(opening(tone.samples, gone).opener, 650.0, priority);
    const std::unique_ptr<ToneFrameWatch> watch = listener.watchFrames();

    std::vector<ToneFrame> frames;
    int sampleRate = 0;
    try {
        // Deadlines step 20 ms through the audio; the loop ends only when the failure is raised.
        for (std::int64_t deadline = Start;; deadline += 20'000'000)
            sampleRate = watch->nextFrames(deadline, frames);
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceIoError);
    }

    EXPECT_EQ(sampleRate, Rate);
    const auto frameLength = static_cast<std::int64_t>(ToneEvidence::frameLengthAt(Rate));
    ASSERT_FALSE(frames.empty());
    // Consecutive frames must lie exactly one frame length apart, with none dropped and none
    // repeated.
    for (std::size_t index = 1; index < frames.size(); ++index)
        ASSERT_EQ(frames[index].sample - frames[index - 1].sample, frameLength) << "frame " << index;
    // The last frame must reach within two frame lengths of the audio's end.
    EXPECT_GT(frames.back().sample + 2 * frameLength, static_cast<std::int64_t>(tone.samples.size()));
}

TEST(AudioListener, SpectraReachTheSinkUntilItIsReplaced)
{
    const KeyedTone tone = paris();
    NormalPriority priority;
    AudioListener listener(opening(tone.samples).opener, std::nullopt, priority);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<ToneSpectrum> spectra;
    listener.onSpectrum([&](const ToneSpectrum& spectrum) {
        // The sink may run on a thread other than the test's, so the list is guarded and the test
        // waits on it.
        const std::lock_guard<std::mutex> lock(mutex);
        spectra.push_back(spectrum);
        arrived.notify_all();
    });
    listener.listen();
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return spectra.size() >= 10; });
    }
    // An empty function replaces the sink, and the test expects that to stop all further spectra.
    listener.onSpectrum({});
    const std::size_t seen = spectra.size();

    // Nothing more comes, though the detector goes on.
    const std::unique_ptr<InputEdges> edges = listener.watch();
    // Waiting until 200 ms before the audio's end lets the detector run through most of it.
    edges->nextEdge(timeOf(static_cast<std::int64_t>(tone.samples.size())) - 200'000'000);
    EXPECT_EQ(spectra.size(), seen);
    // The first spectrum is expected to span a band from 0 Hz upward.
    EXPECT_GE(spectra.front().lowHz, 0);
    EXPECT_LT(spectra.front().lowHz, spectra.front().highHz);
}

TEST(AudioInputPort, KeysThePortWithinAndHearsTheInputInTheAudio)
{
    // The audio ends in the middle of the second mark, a dah: the tone is heard, and nothing after it.
    const KeyedTone tone = paris();
    const KeyedMark dah = tone.marks.at(1);
    // Taking (begin + end) / 2 cuts the audio in the middle of the dah.
    const std::vector<float> untilMidDah(tone.samples.begin(), tone.samples.begin() + (dah.begin + dah.end) / 2);
    NormalPriority priority;
    AudioListener listener(opening(untilMidDah).opener, 650.0, priority);
    auto virtualPort = std::make_unique<VirtualPort>(std::make_unique<SpaceInput>());
    VirtualPort& within = *virtualPort;
    AudioInputPort port(std::move(virtualPort), listener);

    // Bit 0 written to the data address must reach the port within.
    port.Out32(0x378, 1);
    const std::unique_ptr<InputEdges> edges = port.watchInput(0x379, priority);
    std::vector<bool> levels;
    // Nothing more is ever decided: a watch gives up on each deadline once the audio stalls.
    for (int tries = 0; tries < 20 && levels.size() < 3; ++tries)
        if (const std::optional<InputEdge> change = edges->nextEdge(timeOf(dah.end)))
            levels.push_back(change->mark);

    EXPECT_EQ(within.Inp32(0x378) & 1, 1);
    // Dit up, dit down, dah up; no fall follows, because the audio stops mid-dah.
    EXPECT_EQ(levels, (std::vector<bool>{true, false, true}));
    // Status bit 6 (value 64) is expected set, since the input last heard was a mark.
    EXPECT_EQ(port.Inp32(0x379) & 64, 64);
    // The control address must read the same through both ports.
    EXPECT_EQ(port.Inp32(0x37A), within.Inp32(0x37A));
}

TEST(AudioInput, AChoiceNotUnderstoodIsSaidAndRaisedWhenTheInputIsWatched)
{
    NormalPriority priority;
    QStringList said;
    // A text that is not understood still gives a listener, and the reason is said once, prefixed
    // "velkor: ".
    const std::unique_ptr<AudioListener> listener =
        audioInputFor(QStringLiteral("audoi"), priority, [&said](const QString& line) { said << line; });

    ASSERT_TRUE(listener);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().startsWith(QLatin1String("velkor: VELKOR_INPUT audoi is not understood")));
    try {
        listener->watch();
        FAIL() << "the watch began";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
        // The error carries the said line without its 8-character "velkor: " prefix.
        EXPECT_EQ(error.description(), said.front().mid(QStringLiteral("velkor: ").size()));
    }
}

// An opening that takes long, as a file on a stalled network disk: it goes on on the listening
// thread once the watch has waited OpeningWaitNanoseconds for it.
class SlowOpening : public ::testing::Test {
protected:
    AudioListener::SourceOpener opener()
    {
        return [this]() -> std::unique_ptr<SampleSource> {
            // Blocks until the test sets the promise; a failure set there is thrown as the
            // opening's own.
            const std::optional<RunTimeError> failure = opened.get();
            if (failure)
                throw *failure;
            return std::make_unique<ScriptedSamples>(Rate, tone.samples, Start);
        };
    }

    const KeyedTone tone = paris();
    std::promise<std::optional<RunTimeError>> opening;
    // Shared, so the opening can wait on it however many times it is called.
    std::shared_future<std::optional<RunTimeError>> opened = opening.get_future().share();
    NormalPriority priority;
};

TEST_F(SlowOpening, AWatchBeginsMeanwhileSaysNothingCameAndHearsTheAudioOnceItIsOpen)
{
    AudioListener listener(opener(), 650.0, priority);
    const std::unique_ptr<InputEdges> edges = listener.watch();
    // A deadline long gone: the watch answers at once, so that the reader hands back and Stop acts.
    EXPECT_FALSE(edges->nextEdge(0));

    // Lets the opening finish; the same watch then hears the first mark.
    opening.set_value(std::nullopt);
    const std::optional<InputEdge> rise = edges->nextEdge(timeOf(tone.marks.front().begin) + 20'000'000);
    ASSERT_TRUE(rise);
    EXPECT_TRUE(rise->mark);
}

TEST_F(SlowOpening, ItsFailureReachesTheWatch)
{
    AudioListener listener(opener(), 650.0, priority);
    const std::unique_ptr<InputEdges> edges = listener.watch();

    // The opening fails after the watch has begun; the next edge asked for must raise that
    // failure.
    opening.set_value(RunTimeError(ErrorNumber::FileNotFound, QStringLiteral("WAV file 'rx.wav': File not found")));
    try {
        edges->nextEdge(timeOf(8000));
        FAIL() << "the failure was not raised";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
    }
}

struct RefusedFile {
    const char* name;
    // Where it lies, made in the folder given.
    std::function<QString(const QString& folder)> place;
    // The error number, and the reason expected after the file's name.
    int number;
    const char* saying;
};

class AudioInputRefusedFile : public ::testing::TestWithParam<RefusedFile> {};

// The file is opened on the listening thread, and what cannot be read is raised as reading starts,
// naming it: nothing holds the window's thread up.
TEST_P(AudioInputRefusedFile, IsRaisedWhenTheInputIsWatched)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = GetParam().place(folder.path());
    NormalPriority priority;
    QStringList said;
    const std::unique_ptr<AudioListener> listener = audioInputFor(
        QStringLiteral("audio:file=") + path, priority, [&said](const QString& line) { said << line; });

    ASSERT_TRUE(listener);
    // The file is not tried while the text is read, so nothing is said.
    EXPECT_TRUE(said.isEmpty());
    try {
        listener->watch();
        FAIL() << "the watch began";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
        // The reason names the path as given, in the form WAV file '<path>': <reason>.
        EXPECT_EQ(error.description(), QStringLiteral("WAV file '%1': %2").arg(path, QLatin1String(GetParam().saying)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AudioInput, AudioInputRefusedFile,
    ::testing::Values(
        RefusedFile{"Missing", [](const QString&) { return QStringLiteral("/nonexistent/rx.wav"); },
                    ErrorNumber::FileNotFound, "File not found"},
        RefusedFile{"FifoWithNoWriter",
                    [](const QString& folder) {
                        const QString path = folder + QStringLiteral("/rx.wav");
                        // If mkfifo fails, that text stands as the path, while the expected error
                        // number and reason describe a FIFO.
                        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QStringLiteral("mkfifo failed");
                    },
                    ErrorNumber::PathFileAccessError, "a named pipe (FIFO), not a regular file"},
        RefusedFile{"DevZero", [](const QString&) { return QStringLiteral("/dev/zero"); },
                    ErrorNumber::PathFileAccessError,
                    "a character device, not a regular file; a sound card is heard with device="}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

TEST(AudioInput, NoneForThePortsOwnLine)
{
    NormalPriority priority;
    // An empty text gives no listener at all.
    EXPECT_FALSE(audioInputFor(QString(), priority, [](const QString&) {}));
}

} // namespace
