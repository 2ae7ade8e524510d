/*
 * Drives a LoggerLine against the rig's simulated port and clock. It appends LineSteps and calls
 * advance with a deadline 5 ms past the clock, then checks each port write as value@ms. PTT alone
 * is written as 2, and the key with PTT as 3. A turn returns at the deadline it is given unless a
 * key change falls just after it. A late turn never shortens a mark, and the silence after a mark
 * takes up the delay.
 */
#include "NetworkRig.h"
#include "network/LoggerLine.h"

#include <gtest/gtest.h>

namespace {

// Nanoseconds in one millisecond.
constexpr std::int64_t Ms = 1'000'000;

class LoggerLineTest : public ::testing::Test {
protected:
    // value@ms of each write.
    std::string written() const
    {
        std::string text;
        // Milliseconds are truncated by integer division, so a write at 20.9 ms shows as 20.
        for (const PortWrite& write : rig.port.writes())
            text += (text.empty() ? "" : " ") + std::to_string(write.value) + "@" + std::to_string(write.nanoseconds / Ms);
        return text;
    }

    void runToRest()
    {
        // Capped at 10000 turns, so a line that never comes to rest fails the test instead of
        // hanging it.
        for (int turn = 0; turn < 10000 && !line.atRest(); ++turn)
            line.advance(rig.clock.nanoseconds + 5 * Ms);
    }

    CoreRig rig;
    LoggerLine line{rig.port, rig.clock, rig.state.PortData};
};

TEST_F(LoggerLineTest, WritesEachStepAtItsDeadlineWithPttBesideTheKey)
{
    line.restart();
    line.append(LineStep{false, 20 * Ms, true, true}); // PTT leads the first mark
    line.append(LineStep{true, 60 * Ms, true});
    line.append(LineStep{false, 60 * Ms});
    line.append(LineStep{false, 180 * Ms});
    runToRest();
    line.setPtt(false);
    // Trace: PTT goes up at 0 and the key joins it after the 20 ms lead. The key goes up at 80
    // after the 60 ms mark. The 60 ms silence ends at 140 and the 180 ms silence at 320, where
    // setPtt(false) writes 0.
    EXPECT_EQ(written(), "2@0 3@20 2@80 2@140 0@320");
}

TEST_F(LoggerLineTest, NeverHoldsTheCallerBeyondTheTimeItGives)
{
    line.restart();
    line.append(LineStep{true, 900 * Ms, true});
    line.advance(rig.clock.nanoseconds + 5 * Ms);
    // The clock stands exactly at the 5 ms given, while the 900 ms mark is still down.
    EXPECT_EQ(rig.clock.nanoseconds, 5 * Ms);
    EXPECT_EQ(written(), "1@0") << "the mark runs on while the caller has its turn";
    EXPECT_FALSE(line.atRest());
}

TEST_F(LoggerLineTest, AKeyChangeDueJustAfterTheTimeGivenIsWaitedForInTheSameTurn)
{
    line.restart();
    line.append(LineStep{true, 7 * Ms, true});
    line.append(LineStep{false, 60 * Ms});
    line.advance(rig.clock.nanoseconds + 5 * Ms);
    // The key-up is due at 7 ms, 2 ms past the turn's 5 ms, so advance waits for it instead of
    // returning.
    EXPECT_EQ(written(), "1@0 0@7") << "the next turn might come after the key-up is due";
}

TEST_F(LoggerLineTest, ALateTurnNeverShortensAMarkAndComesOutOfTheSilenceAfterIt)
{
    line.restart();
    line.append(LineStep{true, 60 * Ms, true});
    line.append(LineStep{false, 60 * Ms});
    line.append(LineStep{true, 60 * Ms, true});
    line.append(LineStep{false, 60 * Ms});
    line.advance(rig.clock.nanoseconds + 5 * Ms);
    // The key-up due at 60 is written at 100. The next mark still starts at 120 (60 + 60), so the
    // 40 ms delay comes out of the silence.
    rig.clock.nanoseconds = 100 * Ms; // the window held the thread 40 ms past the key-up
    runToRest();
    EXPECT_EQ(written(), "1@0 0@100 1@120 0@180") << "the second mark starts where it would have";
}

} // namespace
