/*
 * Tests SidetonePort, which passes every call to the port it wraps and sounds a tone on an
 * AudioSink while the key line is down, and withSidetone, which reads a choice and either wraps
 * the port or hands it back unchanged, saying why through a LineSink. FakeAudioDevice holds the
 * tone's thread in play until the test allows each period, so latency is measured in samples
 * rather than wall time. The fixture owns the device, the lines said and a VirtualPort whose input
 * loops back from D0. Its destructor releases the device first, so a thread blocked in play can
 * return while the wrapped port is being stopped.
 */
#include "NamedText.h"

#include "platform/port/wrappers/FailingPort.h"
#include "platform/port/PortSelection.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/port/wrappers/SidetonePort.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QStringList>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>

namespace {

constexpr int SampleRate = 8000;
constexpr int FramesPerPeriod = 80;
// 80 frames at 8000 a second is 0.01 s a period.
constexpr double PeriodSeconds = double(FramesPerPeriod) / SampleRate;
// How late the tone may follow the key: a period already filled, then the ramp.
constexpr double Latency = PeriodSeconds + ToneGenerator::RampSeconds;
// Half of the tone's full amplitude in 16-bit samples; a sample at least this large counts as
// sounding.
const int HalfLoudness = static_cast<int>(ToneGenerator::Loudness * 32767 / 2);

// A sound card for tests that plays a period only when the test lets it, so the tone's
// thread runs in step with the test without a clock. Times are seconds into the sound.
class FakeAudioDevice {
public:
    // Lets the thread play this many more periods and waits until it has.
    void playPeriods(int count)
    {
        // played() counts failed periods too, so the wait also ends when the device is failing.
        std::unique_lock<std::mutex> lock(mutex_);
        allowed_ += count;
        changed_.notify_all();
        changed_.wait(lock, [&] { return played() >= allowed_; });
    }

    // Lets the thread play on unwatched, so that it can be stopped.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    void failFromNow(const QString& why)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = why;
    }

    // When the next period starts.
    double now() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return double(samples_.size()) / SampleRate;
    }

    // When the tone is first at least half loud from that time on; -1 if it never is.
    double toneOnsetFrom(double seconds) const
    {
        // For example, from 0.03 s the scan starts at sample 240 and returns the first sample's
        // time at which the magnitude reaches HalfLoudness.
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = index(seconds); i < samples_.size(); ++i)
            if (std::abs(int(samples_[i])) >= HalfLoudness)
                return double(i) / SampleRate;
        return -1;
    }

    // When the sound falls silent for the rest of what was played, or -1 if it ends sounding.
    double silenceSince() const
    {
        // Trailing zero samples are walked back from the end; a sound that is silent throughout
        // gives 0, and nothing played yet gives -1.
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t silentFrom = samples_.size();
        while (silentFrom > 0 && samples_[silentFrom - 1] == 0)
            --silentFrom;
        return silentFrom == samples_.size() ? -1 : double(silentFrom) / SampleRate;
    }

    std::unique_ptr<AudioSink> openSink(QString&)
    {
        return std::make_unique<Sink>(*this);
    }

private:
    class Sink : public AudioSink {
    public:
        explicit Sink(FakeAudioDevice& device) : device_(device) {}
        int sampleRate() const override { return SampleRate; }
        int framesPerPeriod() const override { return FramesPerPeriod; }
        bool play(const std::vector<std::int16_t>& period, QString& whyNot) override
        {
            return device_.play(period, whyNot);
        }

    private:
        FakeAudioDevice& device_;
    };

    // Waits for the test's allowance. Once released, it returns success without storing, and while
    // failing it stores nothing and counts a failure in place of the period.
    bool play(const std::vector<std::int16_t>& period, QString& whyNot)
    {
        EXPECT_EQ(period.size(), std::size_t(FramesPerPeriod));
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return released_ || played() < allowed_; });
        if (released_)
            return true;
        if (!failure_.isEmpty()) {
            whyNot = failure_;
            ++failures_;
            changed_.notify_all();
            return false;
        }
        samples_.insert(samples_.end(), period.begin(), period.end());
        changed_.notify_all();
        return true;
    }

    // Periods stored plus periods failed; this is what playPeriods waits on.
    std::size_t played() const { return samples_.size() / FramesPerPeriod + failures_; }
    // Rounds to the nearest sample.
    static std::size_t index(double seconds) { return static_cast<std::size_t>(std::lround(seconds * SampleRate)); }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t allowed_ = 0;
    std::size_t failures_ = 0;
    bool released_ = false;
    QString failure_;
    std::vector<std::int16_t> samples_;
};

// A sidetone of 700 Hz on a virtual unit whose input follows the key line.
class SidetoneTest : public ::testing::Test {
protected:
    // Runs before any member is destroyed: port, declared last, goes first, and its tone thread
    // may be blocked in play until the device is released.
    ~SidetoneTest() override
    {
        audio.release();
    }

    std::unique_ptr<PortIo> withTone(std::unique_ptr<PortIo> inner)
    {
        return std::make_unique<SidetonePort>(std::move(inner), std::make_unique<Sidetone>(openSink(), 700, say()));
    }

    std::unique_ptr<AudioSink> openSink()
    {
        QString unused;
        return audio.openSink(unused);
    }

    LineSink say()
    {
        // The tone's thread may say a line while the test reads said, hence the lock.
        return [this](const QString& line) {
            std::lock_guard<std::mutex> lock(saidMutex);
            said.append(line);
        };
    }

    FakeAudioDevice audio;
    std::mutex saidMutex; // the tone's thread says its failure
    QStringList said;
    std::unique_ptr<VirtualPort> virtualPort = std::make_unique<VirtualPort>(std::make_unique<LoopbackInput>());
    // Stays valid after virtualPort is moved into a wrapper, since only the owning pointer moves.
    VirtualPort& inner = *virtualPort;
    std::unique_ptr<PortIo> port; // stopped after the device is released
};

// Two rounds show that the tone starts again after a key up, and 0xFE shows that the other bits
// set do not key.
TEST_F(SidetoneTest, TheToneFollowsTheKeyLineWithAShortLatency)
{
    port = withTone(std::move(virtualPort));
    audio.playPeriods(3);
    EXPECT_EQ(audio.toneOnsetFrom(0), -1) << "silence while the key is up";

    for (int round = 0; round < 2; ++round) {
        const double keyDownAt = audio.now();
        port->Out32(888, 1);
        audio.playPeriods(3);
        const double toneAt = audio.toneOnsetFrom(keyDownAt);
        ASSERT_GE(toneAt, 0) << "no tone after key down";
        EXPECT_LE(toneAt - keyDownAt, Latency);
        EXPECT_EQ(audio.silenceSince(), -1) << "the tone holds while the key is down";

        const double keyUpAt = audio.now();
        port->Out32(888, 0xFE); // bit 0 alone keys
        audio.playPeriods(3);
        const double silentAt = audio.silenceSince();
        ASSERT_GE(silentAt, keyUpAt) << "the tone goes on after key up";
        EXPECT_LE(silentAt - keyUpAt, Latency);
    }
}

// The wrapped port records the low byte, 1, and its loopback gives 64 at 633, so calls reach it as
// made.
TEST_F(SidetoneTest, ThePortUnderneathSeesEveryCallUnchanged)
{
    port = withTone(std::move(virtualPort));
    port->Out32(632, 0x101);
    EXPECT_EQ(port->Inp32(633), 64);
    port->Out32(632, 0);
    EXPECT_EQ(port->Inp32(633), 0);
    ASSERT_EQ(inner.writes().size(), 2u);
    EXPECT_EQ(inner.writes()[0].address, 632);
    EXPECT_EQ(inner.writes()[0].value, 1);
}

// Every write to the failing port throws, yet the tone starts on the key down and stops on the key
// up.
TEST_F(SidetoneTest, AKeyUpSilencesTheToneEvenWhenThePortFails)
{
    port = withTone(std::make_unique<FailingPort>(RunTimeError::withNumber(ErrorNumber::DeviceIoError)));
    EXPECT_THROW(port->Out32(888, 1), RunTimeError);
    audio.playPeriods(2);
    EXPECT_GE(audio.toneOnsetFrom(0), 0);
    const double keyUpAt = audio.now();
    EXPECT_THROW(port->Out32(888, 0), RunTimeError);
    audio.playPeriods(3);
    EXPECT_GE(audio.silenceSince(), keyUpAt);
}

// The tone started at 632 stops when every address is keyed up, and the wrapped port sees that as
// a final write of 0.
TEST_F(SidetoneTest, AKeyUpEverywhereSilencesTheToneToo)
{
    port = withTone(std::move(virtualPort));
    port->Out32(632, 1);
    audio.playPeriods(2);
    EXPECT_GE(audio.toneOnsetFrom(0), 0);
    const double keyUpAt = audio.now();
    port->keyUpEverywhere();
    audio.playPeriods(3);
    EXPECT_GE(audio.silenceSince(), keyUpAt);
    EXPECT_EQ(inner.writes().back().value, 0);
}

// The first period fails and the tone's thread stops; keying and the loopback read go on.
// Resetting the port ends the thread, after which said must hold exactly one line.
TEST_F(SidetoneTest, AFailingSoundCardSaysWhyOnceAndKeyingGoesOn)
{
    port = withTone(std::move(virtualPort));
    audio.failFromNow(QStringLiteral("the adapter is gone"));
    audio.playPeriods(1);
    port->Out32(888, 1);
    EXPECT_EQ(port->Inp32(889), 64);
    port.reset(); // the thread has ended; what it said is all there is
    EXPECT_EQ(said, QStringList{QStringLiteral("velkor: the sidetone stopped: the adapter is gone")});
}

class SidetoneChoiceTest : public SidetoneTest {
protected:
    // The opener counts each attempt to open a sound card and, when openFails is set, refuses with
    // a reason.
    std::unique_ptr<PortIo> choose(const char* choice)
    {
        return withSidetone(std::move(virtualPort), QString::fromLatin1(choice),
                            [this](QString& whyNot) -> std::unique_ptr<AudioSink> {
                                ++opened;
                                if (openFails) {
                                    whyNot = QStringLiteral("no sound card");
                                    return nullptr;
                                }
                                return audio.openSink(whyNot);
                            },
                            say());
    }

    int opened = 0;
    bool openFails = false;
};

// For an empty choice and for off, the very same port comes back, no sound card is opened and
// nothing is said.
TEST_F(SidetoneChoiceTest, NoneUnlessAsked)
{
    for (const char* choice : {"", "off"}) {
        virtualPort = std::make_unique<VirtualPort>(std::make_unique<SpaceInput>());
        PortIo* const plain = virtualPort.get();
        port = choose(choice);
        EXPECT_EQ(port.get(), plain) << choice;
    }
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(said.isEmpty());
}

// A tone in Hz opens the sound card once and wraps the port; the one key write reaches the wrapped
// port.
TEST_F(SidetoneChoiceTest, ATuneInHzSoundsWhileTheKeyIsDown)
{
    port = choose("700");
    EXPECT_EQ(opened, 1);
    port->Out32(888, 1);
    audio.playPeriods(2);
    EXPECT_GE(audio.toneOnsetFrom(0), 0);
    EXPECT_EQ(inner.writes().size(), 1u);
    EXPECT_TRUE(said.isEmpty());
}

class RefusedSidetone : public SidetoneChoiceTest, public ::testing::WithParamInterface<NamedText> {};

// A choice not understood leaves the port as it was, opens no sound card and says one line quoting
// the choice.
TEST_P(RefusedSidetone, KeysWithoutAToneAndSaysWhy)
{
    PortIo* const plain = virtualPort.get();
    port = choose(GetParam().text);
    EXPECT_EQ(port.get(), plain);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral("velkor: VELKOR_SIDETONE \"%1\" is not understood; use a tone in Hz from 100 "
                                      "to 4000, or off; keying goes on without a sidetone")
                           .arg(QString::fromLatin1(GetParam().text)));
}

// Refused: a word other than off, numbers below 100 or above 4000, a number with a unit, a
// negative number, and off with a capital letter.
INSTANTIATE_TEST_SUITE_P(Values, RefusedSidetone,
                         ::testing::Values(NamedText{"WordOn", "on"}, NamedText{"BelowTheRange", "99"},
                                           NamedText{"AboveTheRange", "4001"}, NamedText{"WithAUnit", "700Hz"},
                                           NamedText{"Negative", "-700"}, NamedText{"CapitalisedOff", "Off"}),
                         nameOfText);

// The sound card is tried once, and its reason for failing is passed on in one line while the port
// stays as it was.
TEST_F(SidetoneChoiceTest, ASoundCardThatWillNotOpenLeavesThePortAsItWas)
{
    openFails = true;
    PortIo* const plain = virtualPort.get();
    port = choose("700");
    EXPECT_EQ(port.get(), plain);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(said, QStringList{QStringLiteral("velkor: no sidetone: no sound card")});
}

} // namespace
