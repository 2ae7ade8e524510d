/*
 * Tests WavPlayback on fake time. The fixture's clock returns `now`, and its wait hook counts the
 * wait and moves `now` to the deadline, so a read's timing shows up as clock values rather than as
 * real delay. Sounds from `numbered` hold the sample index plus one, so each block's content can
 * be checked against its position. The tests cover block size and stamps, catching up without
 * waiting, stamps that do not drift, reading a long file one block at a time as each falls due,
 * and `stop` waking a blocked read.
 */
#include "FakeBytes.h"
#include "WavBytes.h"
#include "platform/audio/WavPlayback.h"

#include <future>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <utility>

namespace {

// Clock origin in nanoseconds, five seconds from zero, so a stamp counted from zero instead of
// from the clock would not match.
constexpr std::int64_t Start = 5'000'000'000;
constexpr std::int64_t Millisecond = 1'000'000;

// Mono sound whose samples count up from 1/32768.
WavStream numbered(int rate, int count)
{
    std::vector<int> values(static_cast<std::size_t>(count));
    // Counting from 1 keeps even sample 0 different from the silence (0.0f) that follows the data.
    std::iota(values.begin(), values.end(), 1);
    return WavStream(FakeBytes::of(wav::riff({wav::pcmFmt(1, static_cast<std::uint32_t>(rate)), wav::data(values)})));
}

float numberedSample(std::int64_t index)
{
    // 16-bit PCM scaled by 32768, so index 0 reads as 1/32768 and index 199 as 200/32768.
    return static_cast<float>(index + 1) / 32768.0f;
}

// A playback on fake time: a wait takes no time, the clock jumps to its deadline.
class WavPlaybackTest : public ::testing::Test {
protected:
    // The wait hook ignores the condition and the lock, so no thread ever blocks; each wait simply
    // jumps `now` to the deadline it was given.
    WavPlayback playbackOf(WavStream stream)
    {
        return WavPlayback(
            std::move(stream), [this] { return now; },
            [this](std::condition_variable&, std::unique_lock<std::mutex>&, std::int64_t deadline) {
                ++waits;
                now = deadline;
            });
    }

    std::int64_t now = Start;
    int waits = 0;
    std::vector<float> block;
};

// At 8000 Hz a 10 ms block is 80 samples. Read n is stamped with its first sample's time, Start +
// n·10 ms, and returns only once `now` reaches the block's end. The 200 samples fill blocks 0 and
// 1 and the first 40 of block 2, and every later sample is 0.
TEST_F(WavPlaybackTest, EachTenMillisecondsGiveTheNextBlockWhenItsLastSampleIsDueThenSilenceForEver)
{
    WavPlayback playback = playbackOf(numbered(8000, 200));
    for (int n = 0; n < 100; ++n) {
        const SampleTime time = playback.read(block);
        EXPECT_EQ(time.index, 80 * n);
        EXPECT_EQ(time.nanoseconds, Start + n * 10 * Millisecond);
        EXPECT_EQ(now, Start + (n + 1) * 10 * Millisecond) << "block " << n;
        ASSERT_EQ(block.size(), 80u);
        for (int i = 0; i < 80; ++i) {
            const int index = 80 * n + i;
            ASSERT_EQ(block[static_cast<std::size_t>(i)], index < 200 ? numberedSample(index) : 0.0f) << "sample " << index;
        }
    }
}

// The first read leaves `now` at Start+10 ms, and adding 35 ms puts it at Start+45 ms. Blocks 1–3
// end at 20, 30 and 40 ms, so they are already due and come back with no wait. Block 4 ends at 50
// ms, so it waits, and the clock lands on Start+50 ms.
TEST_F(WavPlaybackTest, AReaderThatFellBehindGetsTheBlocksDueWithoutWaiting)
{
    WavPlayback playback = playbackOf(numbered(8000, 8000));
    playback.read(block);
    now += 35 * Millisecond;
    const int waitsBefore = waits;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(playback.read(block).nanoseconds, Start + n * 10 * Millisecond);
    EXPECT_EQ(waits, waitsBefore);
    playback.read(block);
    EXPECT_EQ(now, Start + 50 * Millisecond);
}

// At 11025 Hz, 10 ms is 110.25 samples, so blocks are 110 samples long. Read 2205 starts at index
// 2205·110 = 242550 = 22·11025, and its stamp must be exactly 22 s, which follows from the sample
// index. Only the first second holds sound; the rest is silence.
TEST_F(WavPlaybackTest, StampsDoNotDriftAtARateThatDoesNotDivideASecond)
{
    WavPlayback playback = playbackOf(numbered(11025, 11025));
    // 2205 blocks of 110 samples are 22 seconds exactly.
    SampleTime time{};
    for (int n = 0; n <= 2205; ++n)
        time = playback.read(block);
    EXPECT_EQ(time.index, 242550);
    EXPECT_EQ(time.nanoseconds, Start + 22'000 * Millisecond);
}

// An hour of 48 kHz stereo, whose samples count up from 0/32768 to 29999/32768 and again.
std::unique_ptr<FakeBytes> hourLong()
{
    // Two channels of 16 bits.
    constexpr std::uint32_t FrameBytes = 4;
    // The data chunk header declares the full hour but carries no bytes; FakeBytes makes up the
    // body on demand.
    const QByteArray header = wav::riff({wav::pcmFmt(2, 48000), wav::chunk("data", {}, 3600 * 48000 * FrameBytes)});
    // 3600·48000·4 = 691,200,000 bytes of sound, computed in 64 bits.
    return std::make_unique<FakeBytes>(header.size() + std::uint64_t{3600} * 48000 * FrameBytes,
                                       [header](std::uint64_t position) {
                                           if (position < static_cast<std::uint64_t>(header.size()))
                                               return header[static_cast<qsizetype>(position)];
                                           const std::uint64_t sound = position - static_cast<std::uint64_t>(header.size());
                                           // Sample value is the frame index mod 30000, so both
                                           // channels of a frame hold the same value. Even byte
                                           // offsets give the low byte and odd offsets the high
                                           // byte, as in little-endian 16-bit samples.
                                           const std::uint64_t value = sound / FrameBytes % 30000;
                                           return static_cast<char>(sound % 2 == 0 ? value & 0xFF : value >> 8);
                                       });
}

TEST_F(WavPlaybackTest, ALongFileIsTakenOneBlockAtATimeAsEachIsDue)
{
    std::unique_ptr<FakeBytes> file = hourLong();
    FakeBytes& bytes = *file;
    WavPlayback playback = playbackOf(WavStream(std::move(file)));
    // 44 bytes are the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data chunk
    // header.
    const std::uint64_t header = bytes.given;
    EXPECT_EQ(header, 44u) << "the header alone is read as the file opens";

    // 10 ms at 48 kHz is 480 frames of 4 bytes, 1920 bytes.
    constexpr std::uint64_t BlockBytes = 480 * 4;
    for (std::uint64_t n = 1; n <= 200; ++n) {
        playback.read(block);
        // After read n, exactly n blocks beyond the header have been handed out, so nothing is
        // read ahead.
        ASSERT_EQ(bytes.given, header + n * BlockBytes) << "block " << n;
        // The last frame of block n is n·480−1. For n=63 that is 30239, which wraps to 239.
        ASSERT_EQ(block.back(), static_cast<float>((n * 480 - 1) % 30000) / 32768.0f) << "block " << n;
    }
    // No single request to the byte source is larger than one block.
    EXPECT_LE(bytes.mostAsked, BlockBytes);
}

// The clock stands still here, and the wait hook really blocks on the playback's own condition
// variable, so only `stop` can end the read.
TEST(WavPlayback, StopWakesAWaitingReadAndLaterReadsGiveNothing)
{
    std::promise<void> waiting;
    bool told = false;
    WavPlayback playback(
        numbered(8000, 8000), [] { return Start; },
        [&](std::condition_variable& condition, std::unique_lock<std::mutex>& lock, std::int64_t) {
            // Only the first wait fulfils the promise; setting a promise's value twice throws.
            if (!std::exchange(told, true))
                waiting.set_value();
            condition.wait(lock); // time stands still: only stop ends the wait
        });
    // The block starts non-empty, so emptying it proves that the stopped read cleared it.
    std::vector<float> stoppedBlock{1.0f};
    std::thread reader([&] { playback.read(stoppedBlock); });
    waiting.get_future().wait();
    playback.stop();
    reader.join();
    EXPECT_TRUE(stoppedBlock.empty());

    std::vector<float> later{1.0f};
    // A later read must return at once with nothing; if it waited, it would block for ever,
    // because nothing notifies the condition again.
    playback.read(later);
    EXPECT_TRUE(later.empty());
}

} // namespace
