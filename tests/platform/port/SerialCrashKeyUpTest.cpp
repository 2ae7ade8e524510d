#include "platform/port/SerialCrashKeyUp.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class SerialCrashKeyUpTest : public ::testing::TestWithParam<int> {
protected:
    // Each death runs in a fresh copy of the program, away from the test runner's threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The lowering itself needs a real adapter; here the handler must not swallow the signal.
TEST_P(SerialCrashKeyUpTest, TheSignalStillEndsTheProgramWithItsDefaultAction)
{
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            int pipeFds[2];
            if (::pipe(pipeFds) == 0)
                lowerSerialLinesOnCrash(pipeFds[1], TIOCM_DTR);
            std::raise(signalNumber);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(signalNumber), "");
}

INSTANTIATE_TEST_SUITE_P(CrashSignals, SerialCrashKeyUpTest, ::testing::Values(SIGSEGV, SIGABRT, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

} // namespace
