#include "KeyedTone.h"
#include "ScriptedSamples.h"
#include "TestSystem.h"
#include "tone/AudioListener.h"
#include "widgets/ColourButton.h"
#include "platform/runtime/SteadyClock.h"
#include "widgets/DisplayBox.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int Rate = 8000;
constexpr std::int64_t TickNanoseconds = 25'000'000;
// The audio's first sample, on the monotonic clock: far ahead of the steady clock, so that a
// wait for the audio to be analysed up to a deadline never gives up early.
const std::int64_t Start = steadyNanoseconds() + 3'600'000'000'000;

struct AudioReading {
    const char* name;
    ReaderTiming timing;
    // Stop is clicked this long after the last mark ends.
    double stopAfterLastMarkSeconds;
    // The text read, in the display box and the recording.
    const char* read;
};

// Clean audio of a short exchange, read by the whole program with its input heard in it: the
// listener's stamps start with the fake clock, and each timer tick moves the clock on by a tick.
class AudioRead : public ::testing::TestWithParam<AudioReading> {
protected:
    static KeyedTone exchange()
    {
        KeyedToneOptions options;
        options.sampleRate = Rate;
        options.pitchHz = 700;
        options.wordsPerMinute = 20;
        // The audio goes on well past the last Stop, so that every wait for it ends.
        options.trailingSilenceSeconds = 2.5;
        return keyedTone(QStringLiteral("TEST CQ DE DL1ABC K"), options);
    }
    static std::int64_t nanosecondsAt(std::int64_t sample) { return Start + sample * 1'000'000'000 / Rate; }

    // Reads until the time given, then stops reading; gives the recording.
    QByteArray readUntil(TestSystem& test, std::int64_t stopAt)
    {
        test.clock.nanoseconds = Start;
        test.controls().ReadMorse->click();
        EXPECT_EQ(test.state().Mode, Modes::Reading);
        while (test.clock.nanoseconds + TickNanoseconds <= stopAt) {
            test.clock.nanoseconds += TickNanoseconds;
            test.system.timerDispatch().Timer1_Timer();
        }
        test.controls().StopIt->click();
        EXPECT_EQ(test.state().Mode, Modes::Idle);
        for (const auto& [name, contents] : test.files.files)
            if (name.startsWith(QLatin1String("Velkor2")))
                return contents;
        return {};
    }

    const KeyedTone audio = exchange();
    NormalPriority priority;
    AudioListener listener{[this] { return std::make_unique<ScriptedSamples>(Rate, audio.samples, Start); },
                           700.0, priority};
};

// Whichever reading, what is read reaches the display box and the recording the same way, in the
// same format; a Stop before the last word's gap still records that word whole.
TEST_P(AudioRead, RecordsWhatIsReadInTheSameFormatWithEitherReading)
{
    const AudioReading& reading = GetParam();
    TestSystem test(listener, reading.timing);
    const std::int64_t stopAt =
        nanosecondsAt(audio.marks.back().end) + static_cast<std::int64_t>(reading.stopAfterLastMarkSeconds * 1e9);

    const std::string recording = readUntil(test, stopAt).toStdString();

    EXPECT_EQ(recording, "Morse code received, starting 09:05:07 12-25-2003\r\n" + std::string(reading.read)
                             + " \r\nRecording ended 09:05:07 12-25-2003\r\n");
    // The box shows each character as it comes; the word space after the last one adds none.
    EXPECT_EQ(test.controls().Text1->toPlainText(), QString::fromLatin1(reading.read));
}

INSTANTIATE_TEST_SUITE_P(
    Readings, AudioRead,
    // A second after the last mark: past the word gap that ends the text. The sequence decoder
    // reads clean audio exactly from the first mark; tolerant timing learns the dit on the first
    // word.
    ::testing::Values(AudioReading{"Sequence", ReaderTiming::Sequence, 1.0, "test cq de dl1abc k"},
                      AudioReading{"Tolerant", ReaderTiming::Tolerant, 1.0, "ist cq de dl1abc k"},
                      // Within the letter gap after the last mark: the decoder still holds
                      // the last characters, and Stop has them all read.
                      AudioReading{"SequenceStoppedMidWord", ReaderTiming::Sequence, 0.1, "test cq de dl1abc k"},
                      AudioReading{"TolerantStoppedMidWord", ReaderTiming::Tolerant, 0.1, "ist cq de dl1abc k"}),
    [](const ::testing::TestParamInfo<AudioReading>& info) { return std::string(info.param.name); });

} // namespace
