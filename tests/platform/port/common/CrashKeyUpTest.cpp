#include "platform/port/common/CrashKeyUp.h"
#include "platform/port/serial/LinuxSerialDeviceCalls.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int CrashSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// How a child process ended: the signal that killed it, or its exit code.
struct ChildEnd {
    int killedBy = 0;
    int exitCode = -1;
};

// Runs the body in a child process of its own, so that a signal ends the child alone and
// its handlers never reach the test runner.
ChildEnd inChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCoreFile{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCoreFile);
        body();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildEnd end;
    if (WIFSIGNALED(status))
        end.killedBy = WTERMSIG(status);
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

// The last value the virtual unit's log holds for each address.
std::map<int, int> lastLogged(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<int, int> last;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3)
            last[fields[1].toInt()] = fields[2].toInt();
    }
    return last;
}

int lineCount(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return static_cast<int>(file.readAll().count('\n'));
}

class CrashKeyUpTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("port.log"));
};

// A signal while keying: after `writes` writes alternating key down and up on 378h, with
// 278h holding its key down under another data bit and 3BCh keyed up throughout.
class KeyedWhenTheSignalComes : public CrashKeyUpTest,
                                public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    int signalNumber() const { return std::get<0>(GetParam()); }
    int writes() const { return std::get<1>(GetParam()); }
};

TEST_P(KeyedWhenTheSignalComes, EveryAddressLoggedEndsKeyedUpAndTheSignalStillKills)
{
    const ChildEnd end = inChild([&] {
        VirtualPort port(std::make_unique<SpaceInput>());
        port.logTo(log);
        port.Out32(956, 0);
        port.Out32(632, 0x81);
        for (int write = 1; write <= writes(); ++write)
            port.Out32(888, static_cast<std::int16_t>(write % 2));
        std::raise(signalNumber());
    });

    EXPECT_EQ(end.killedBy, signalNumber()) << "the default action still ends the program";
    EXPECT_EQ(lastLogged(log), (std::map<int, int>{{632, 0x80}, {888, 0}, {956, 0}}))
        << "D0 up everywhere, the other data bits as last written";
    const int keyedDownAtTheEnd = 1 + writes() % 2;
    EXPECT_EQ(lineCount(log), 2 + writes() + keyedDownAtTheEnd) << "a key-up line only where the key was down";
}

INSTANTIATE_TEST_SUITE_P(EverySignal, KeyedWhenTheSignalComes,
                         ::testing::Combine(::testing::ValuesIn(CrashSignals), ::testing::Values(1, 2, 7)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string("SIG") + sigabbrev_np(std::get<0>(info.param)) + "After"
                                 + std::to_string(std::get<1>(info.param)) + "Writes";
                         });

TEST_F(CrashKeyUpTest, PttGoesOffWithTheKey)
{
    const ChildEnd end = inChild([&] {
        VirtualPort port(std::make_unique<SpaceInput>());
        port.logTo(log);
        port.Out32(888, 2);
        port.Out32(632, 0x83);
        port.Out32(956, 3);
        port.Out32(956, 0x80);
        std::raise(SIGTERM);
    });

    EXPECT_EQ(end.killedBy, SIGTERM);
    EXPECT_EQ(lastLogged(log), (std::map<int, int>{{632, 0x80}, {888, 0}, {956, 0x80}}));
    EXPECT_EQ(lineCount(log), 4 + 2) << "a line only where the key was down or PTT on";
}

TEST_F(CrashKeyUpTest, ASignalTheProcessIgnoresStaysIgnored)
{
    const ChildEnd end = inChild([&] {
        std::signal(SIGHUP, SIG_IGN); // as under nohup
        VirtualPort port(std::make_unique<SpaceInput>());
        port.logTo(log);
        port.Out32(888, 1);
        std::raise(SIGHUP);
        port.Out32(888, 0);
        std::_Exit(3);
    });

    EXPECT_EQ(end.killedBy, 0);
    EXPECT_EQ(end.exitCode, 3);
}

TEST_F(CrashKeyUpTest, APortClosedIsForgottenSoItsDescriptorNumberReusedGetsNothing)
{
    const QString later = dir.filePath(QStringLiteral("later.txt"));
    const ChildEnd end = inChild([&] {
        const int lowestFree = ::dup(0); // the number the log will open as
        ::close(lowestFree);
        {
            VirtualPort port(std::make_unique<SpaceInput>());
            port.logTo(log);
            port.Out32(888, 1);
        }
        const int reused = ::open(QFile::encodeName(later).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (reused != lowestFree)
            std::_Exit(4);
        std::raise(SIGTERM);
    });

    EXPECT_EQ(end.killedBy, SIGTERM);
    EXPECT_EQ(lastLogged(log), (std::map<int, int>{{888, 1}})) << "the closed log is left as it was";
    EXPECT_EQ(lineCount(later), 0);
}

// Any descriptor of a serial device makes the kernel lower its modem lines when the last one
// closes, even when the process is killed without a chance to run a handler.
TEST(SerialHangUpOnClose, IsSetOnTheDevice)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int device = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(device, &settings), 0);
    settings.c_cflag &= ~HUPCL; // as an earlier program may have left it
    ASSERT_EQ(::tcsetattr(device, TCSANOW, &settings), 0);

    EXPECT_EQ(LinuxSerialDeviceCalls().dropLinesAtClose(device), 0);

    ASSERT_EQ(::tcgetattr(device, &settings), 0);
    EXPECT_TRUE(settings.c_cflag & HUPCL);
    ::close(device);
    ::close(master);
}

} // namespace
