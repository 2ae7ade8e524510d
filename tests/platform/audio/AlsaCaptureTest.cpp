/*
 * Tests AlsaCapture against a FakeAlsaCaptureCalls whose reads follow a script. Each step is
 * either frames, with the count still waiting and a monotonic time, or a negative errno. The tests
 * check the format asked for, the float samples, and the SampleTime index and nanoseconds each
 * read returns. Card plays a sound card clocked at 48000 Hz, possibly slow, and gives the true
 * frame times the stamps are checked against. Parameterised cases check open failures' error
 * numbers, descriptions and closing. Other tests cover overrun recovery, an unrecoverable read
 * error and stop waking a blocked reader.
 */
#include "FakeAlsaCaptureCalls.h"
#include "platform/audio/AlsaCapture.h"
#include "platform/runtime/RunTimeError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

constexpr std::int64_t Start = 7'000'000'000;
constexpr std::int64_t Microsecond = 1'000;
constexpr std::int64_t Millisecond = 1'000'000;
// 480 frames at 48000 Hz are 10 ms.
constexpr long Period = 480;

// A sound card capturing from Start at 48000 Hz by its own clock, which may run off the system's.
struct Card {
    // The card runs at 48000 × (1 − ppm × 1e-6) Hz; 100 gives 47995.2 Hz.
    double partsPerMillionSlow = 0;
    std::int64_t taken = 0; // the frames captured before the next read's first

    // The true time of the frame at the index.
    std::int64_t timeOf(std::int64_t index) const
    {
        // At 0 ppm, frame 48000 falls at Start + 1,000,000,000 ns; at 100 ppm, at Start +
        // 1,000,100,010 ns.
        return Start + std::llround(static_cast<double>(index) * 1e9 / (48000 * (1 - partsPerMillionSlow * 1e-6)));
    }

    // The next period of frames, read with more waiting behind it and counted late.
    CapturedFrames read(long waiting, std::int64_t late = 0, std::vector<std::int16_t> interleaved = {})
    {
        // With no samples given, a period of silence is read.
        if (interleaved.empty())
            interleaved.assign(Period, 0);
        taken += Period;
        // The stamp is the time of the frame just past those still waiting. The first read with 96
        // waiting and 300 µs late stamps timeOf(576) + 300 µs = Start + 12.3 ms, which puts the
        // block's frame 0 at Start + 300 µs.
        return {std::move(interleaved), waiting, timeOf(taken + waiting) + late};
    }
};

class AlsaCaptureTest : public ::testing::Test {
protected:
    // The capture owns a forwarding CallsOn while the test keeps the fake, so the fake can be
    // inspected after the capture is gone.
    AlsaCapture open(const QByteArray& device = "default")
    {
        return AlsaCapture(device, std::make_unique<CallsOn>(fake));
    }

    FakeAlsaCaptureCalls fake;
    Card card;
    std::vector<float> block;
};

TEST_F(AlsaCaptureTest, AsksForMonoAt48000HzInPeriodsOf10Milliseconds)
{
    AlsaCapture capture = open("hw:1");
    EXPECT_EQ(fake.opened, QByteArrayList{"hw:1"});
    ASSERT_EQ(fake.asked.size(), 1u);
    EXPECT_EQ(fake.asked[0].channels, 1);
    EXPECT_EQ(fake.asked[0].sampleRate, 48000);
    EXPECT_EQ(fake.asked[0].periodFrames, 480);
    EXPECT_EQ(capture.sampleRate(), 48000);
}

TEST_F(AlsaCaptureTest, ScalesTheSamplesAndStampsEachBlockFromTheFramesStillWaiting)
{
    AlsaCapture capture = open();
    std::vector<std::int16_t> first(Period, 16384);
    first[1] = -32768;
    // The scripted -EAGAIN makes the capture wait once; the wait returns at once because steps are
    // already queued.
    fake.script(-EAGAIN); // nothing there yet: the read waits
    fake.script(card.read(96, 300 * Microsecond, first));
    fake.script(card.read(0));
    fake.script(card.read(240, 2 * Millisecond)); // a late read does not move the stamps

    SampleTime time = capture.read(block);
    EXPECT_EQ(fake.waits, 1);
    EXPECT_EQ(time.index, 0);
    EXPECT_EQ(time.nanoseconds, Start + 300 * Microsecond); // late, but nothing truer is known yet
    ASSERT_EQ(block.size(), 480u);
    // Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives -1.
    EXPECT_EQ(block[0], 0.5f);
    EXPECT_EQ(block[1], -1.0f);

    time = capture.read(block);
    EXPECT_EQ(time.index, 480);
    // An on-time read with nothing waiting: taken is 960, so index 480 is stamped timeOf(960) − 10
    // ms = Start + 10 ms.
    EXPECT_EQ(time.nanoseconds, Start + 10 * Millisecond);

    time = capture.read(block);
    EXPECT_EQ(time.index, 960);
    // Sample 0's time creeps up by at most 200 ppm of the time between the reads.
    EXPECT_NEAR(time.nanoseconds, Start + 20 * Millisecond, 5 * Microsecond);
}

TEST_F(AlsaCaptureTest, MixesTwoChannelsByTheMeanWhenTheDeviceGivesNoMono)
{
    // The fake gives back stereo at 44100 Hz in periods of 441, whatever was asked.
    fake.given = {2, 44100, 441};
    AlsaCapture capture = open();
    std::vector<std::int16_t> stereo(2 * 441, 0);
    stereo[0] = 16384;
    stereo[2] = -32768;
    stereo[3] = -32768;
    fake.script(CapturedFrames{stereo, 0, Start + 10 * Millisecond});
    capture.read(block);
    EXPECT_EQ(capture.sampleRate(), 44100);
    ASSERT_EQ(block.size(), 441u);
    // Frame 0 is (16384 + 0) / 2 = 8192, or 0.25; frame 1 is (−32768 − 32768) / 2, or −1.
    EXPECT_EQ(block[0], 0.25f);
    EXPECT_EQ(block[1], -1.0f);
}

TEST_F(AlsaCaptureTest, StampsFollowASoundCardWhoseClockRunsSlow)
{
    card.partsPerMillionSlow = 100;
    AlsaCapture capture = open();
    SampleTime time{};
    for (int n = 0; n < 6000; ++n) { // a minute; jitter of up to 1 ms on every read
        // Over 6000 reads of 10 ms, the frames waiting run from 0 to 60 and the lateness from 0 to
        // 1 ms.
        fake.script(card.read(n % 7 * 10, n % 5 * 250 * Microsecond));
        time = capture.read(block);
    }
    // Held at the nominal rate the stamps would be 6 ms early by now.
    EXPECT_NEAR(time.nanoseconds, card.timeOf(time.index), 100 * Microsecond);
}

TEST_F(AlsaCaptureTest, AnOverrunIsRecoveredAndTheIndicesJumpByTheFramesLostSoThatStampsStayTrue)
{
    AlsaCapture capture = open();
    fake.script(card.read(0));
    fake.script(card.read(0));
    fake.script(-EPIPE);
    // 4800 frames at 48000 Hz are 100 ms, skipped on the card's count but never read.
    card.taken += 4800; // 100 ms lost while the reader was away
    fake.script(card.read(100, 150 * Microsecond));
    capture.read(block);
    capture.read(block);

    const SampleTime time = capture.read(block);
    EXPECT_EQ(fake.recovered, std::vector<int>{-EPIPE});
    // The index after recovery must jump by the frames lost, 960 + 4800.
    EXPECT_NEAR(static_cast<double>(time.index), 960 + 4800, 8); // a read late by 150 µs counts 7 frames more
    EXPECT_NEAR(time.nanoseconds, card.timeOf(960 + 4800), 200 * Microsecond);

    // A read on time makes the stamps true again, whatever the index.
    fake.script(card.read(0));
    const SampleTime next = capture.read(block);
    EXPECT_EQ(next.index, time.index + Period);
    // card.taken − Period is the block's first frame on the card's own count, which the stamp must
    // match even though the capture's index may differ by a few frames.
    EXPECT_NEAR(next.nanoseconds, card.timeOf(card.taken - Period), 2 * Microsecond);
}

// name becomes the test's name; setUp sets the fake's failure; number and description are what the
// raised error must carry.
struct OpenFailure {
    const char* name;
    std::function<void(FakeAlsaCaptureCalls&)> setUp;
    int number;
    const char* description;
};

class AlsaCaptureOpenTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(AlsaCaptureOpenTest, RaisesTheErrorNamingTheDeviceAndLeavesItClosed)
{
    FakeAlsaCaptureCalls fake;
    GetParam().setUp(fake);
    try {
        AlsaCapture capture("hw:5", std::make_unique<CallsOn>(fake));
        FAIL() << "the device opened";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
        EXPECT_EQ(error.description().toStdString(), GetParam().description);
    }
    // The device is closed exactly when open itself succeeded: a refusal after opening closes it,
    // and a failed open leaves nothing to close.
    EXPECT_EQ(fake.closed, fake.openError == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Alsa, AlsaCaptureOpenTest,
    ::testing::Values(
        OpenFailure{"NoSuchDevice", [](FakeAlsaCaptureCalls& calls) { calls.openError = -ENODEV; },
                    ErrorNumber::DeviceUnavailable, "ALSA capture device 'hw:5': No such device"},
        OpenFailure{"Busy", [](FakeAlsaCaptureCalls& calls) { calls.openError = -EBUSY; },
                    ErrorNumber::PermissionDenied, "ALSA capture device 'hw:5': Device or resource busy"},
        OpenFailure{"FormatRefused", [](FakeAlsaCaptureCalls& calls) { calls.formatError = -EINVAL; },
                    ErrorNumber::PathFileAccessError, "ALSA capture device 'hw:5': Invalid argument"},
        OpenFailure{"RateTooHigh", [](FakeAlsaCaptureCalls& calls) { calls.given = {1, 96000, 960}; },
                    ErrorNumber::DeviceUnavailable,
                    "ALSA capture device 'hw:5' gives 1 channel at 96000 Hz: Velkor reads 1 or 2 channels at 8000 "
                    "to 48000 Hz (a plughw: device converts)"},
        OpenFailure{"FourChannels", [](FakeAlsaCaptureCalls& calls) { calls.given = {4, 48000, 480}; },
                    ErrorNumber::DeviceUnavailable,
                    "ALSA capture device 'hw:5' gives 4 channels at 48000 Hz: Velkor reads 1 or 2 channels at 8000 "
                    "to 48000 Hz (a plughw: device converts)"}),
    [](const ::testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST_F(AlsaCaptureTest, AFailureWhileReadingThatCannotBeRecoveredRaisesNamingTheDevice)
{
    // Recovery fails too, so the read's error cannot be recovered.
    fake.recoverError = -ENODEV;
    AlsaCapture capture = open("hw:2,0");
    fake.script(-ENODEV);
    try {
        capture.read(block);
        FAIL() << "the read went on";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
        EXPECT_EQ(error.description(), QStringLiteral("ALSA capture device 'hw:2,0': No such device"));
    }
}

TEST_F(AlsaCaptureTest, StopWakesAWaitingReadAndLaterReadsGiveNothing)
{
    AlsaCapture capture = open();
    std::vector<float> stopped{1.0f};
    // With nothing scripted, the fake's read gives -EAGAIN and the reader thread blocks in the
    // wait.
    std::thread reader([&] { capture.read(stopped); });
    // Stop is called only once the wait has begun with nothing to read, so it is this wait that
    // stop must wake.
    fake.awaitIdleWait();
    capture.stop();
    reader.join();
    // stopped held one sample before, so an empty vector shows the stopped read cleared it.
    EXPECT_TRUE(stopped.empty());

    // A step is ready, yet a read after stop still gives nothing.
    fake.script(card.read(0));
    capture.read(block);
    EXPECT_TRUE(block.empty());
}

} // namespace
