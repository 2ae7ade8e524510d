/*
 * Tests a serial port that answers parallel-port style calls: Out32 at any address drives a key
 * line from bit zero and an optional PTT line from bit one, and Inp32 reports one chosen input
 * line as bit six, value 64. A fake device logs each call as text, so tests check the exact order
 * of open, raise, lower, crash-hook and close calls. Failures are injected by errno into named
 * calls to check the error number raised, the line said and that nothing is left open or keyed.
 * Parameterized suites repeat the checks over key and PTT wirings, input lines and failing open
 * steps.
 */
#include "FakeSerialCalls.h"
#include "KeyAndPttWrites.h"
#include "RaisedError.h"

#include "platform/runtime/RunTimeError.h"
#include "platform/port/serial/SerialPort.h"

#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <utility>

namespace {

// The four modem input bits; tests raise all but the chosen one to show only it is read.
constexpr int AllInputLines = TIOCM_CTS | TIOCM_DSR | TIOCM_CAR | TIOCM_RNG;

class SerialPortTest : public ::testing::Test {
protected:
    // Defaults wire key to DTR, input to CTS and PTT to RTS; said collects every line the port
    // says.
    std::unique_ptr<SerialPort> openPort(int keyLine = TIOCM_DTR, int inputLine = TIOCM_CTS, int pttLine = TIOCM_RTS)
    {
        return std::make_unique<SerialPort>(
            SerialWiring{QStringLiteral("/dev/ttyUSB0"), keyLine, inputLine, pttLine},
            std::make_unique<FakeSerialCalls>(device), [this](const QString& line) { said.append(line); });
    }

    FakeSerialDevice device;
    QStringList said;
};

// A modem line's name in a table: DTR, RTS, CTS, DSR or DCD.
std::string lineName(int line)
{
    // Any other bit prints as Line plus its number, so a test name can still be formed.
    switch (line) {
    case TIOCM_DTR:
        return "DTR";
    case TIOCM_RTS:
        return "RTS";
    case TIOCM_CTS:
        return "CTS";
    case TIOCM_DSR:
        return "DSR";
    case TIOCM_CAR:
        return "DCD";
    }
    return "Line" + std::to_string(line);
}

// The two output lines: which keys and which, if any (0), switches PTT.
struct OutputLines {
    int keyLine;
    // Zero means no PTT line; the port then leaves the other output line as the driver set it.
    int pttLine;
};

void PrintTo(const OutputLines& lines, std::ostream* os)
{
    *os << "key on " << lineName(lines.keyLine) << ", PTT on " << (lines.pttLine ? lineName(lines.pttLine) : "none");
}

class OutputLinesTest : public SerialPortTest, public ::testing::WithParamInterface<OutputLines> {
protected:
    // Hides the base openPort so each test uses this case's wiring with CTS as input.
    std::unique_ptr<SerialPort> openPort() { return SerialPortTest::openPort(keyLine(), TIOCM_CTS, pttLine()); }
    int keyLine() const { return GetParam().keyLine; }
    int pttLine() const { return GetParam().pttLine; }
    // The output line not used for keying: the PTT line when one is wired, else untouched.
    int otherLine() const { return keyLine() == TIOCM_DTR ? TIOCM_RTS : TIOCM_DTR; }
    // With no PTT line, pttLine is 0 and this is just the key line.
    int outputLines() const { return keyLine() | pttLine(); }

    // The calls made since the last look, as line changes: "K+" for the key line raised, "P-"
    // for the PTT line lowered and so on; any other call as it is.
    QStringList lineChanges()
    {
        QStringList changes;
        for (const QString& call : std::as_const(device.calls)) {
            const QString direction = call.startsWith(QStringLiteral("raise ")) ? QStringLiteral("+")
                                      : call.startsWith(QStringLiteral("lower ")) ? QStringLiteral("-")
                                                                                  : QString();
            // The line is the text after the first space read as a number; the pttLine check keeps
            // a zero line from matching when no PTT is wired.
            const int line = call.section(QLatin1Char(' '), 1).toInt();
            if (!direction.isEmpty() && line == keyLine())
                changes.append(QStringLiteral("K") + direction);
            else if (!direction.isEmpty() && pttLine() && line == pttLine())
                changes.append(QStringLiteral("P") + direction);
            else
                changes.append(call);
        }
        // Clearing the log makes the next look see only later calls.
        device.calls.clear();
        return changes;
    }
};

TEST_P(OutputLinesTest, OpensWithTheKeyAndPttLinesDownBeforeAnythingElse)
{
    const auto port = openPort();
    ASSERT_GE(device.calls.size(), 2);
    EXPECT_EQ(device.calls[0], QStringLiteral("open /dev/ttyUSB0"));
    // Open comes first and both outputs drop in one lower, before any other set-up call.
    EXPECT_EQ(device.calls[1], QStringLiteral("lower %1").arg(outputLines())) << "both in one call";
    EXPECT_FALSE(device.lines & keyLine());
    EXPECT_EQ(bool(device.lines & otherLine()), pttLine() == 0)
        << "without PTT the other output line is left as the driver set it";
    EXPECT_TRUE(device.hangUpOnClose) << "the kernel lowers the lines at the last close, after SIGKILL too";
    // The fake's crash hook holds exactly the key and PTT lines while the port is open.
    EXPECT_EQ(device.crashLines, outputLines());
    EXPECT_TRUE(said.isEmpty());
}

TEST_P(OutputLinesTest, KeysFromBitZeroAndSwitchesPttFromBitOne)
{
    const auto port = openPort();
    device.calls.clear();
    const bool otherLineUp = device.lines & otherLine();
    for (const KeyAndPttWrite& write : keyAndPttWrites()) {
        port->Out32(888, write.value);
        // Without a PTT line, withoutPtt strips the P entries from the expected changes.
        EXPECT_EQ(lineChanges(), pttLine() ? write.changes : withoutPtt(write.changes)) << "write " << write.value;
        EXPECT_EQ(bool(device.lines & keyLine()), bool(write.value & 1)) << "write " << write.value;
        // Without PTT, bit one is ignored and the other line keeps its level from after open.
        const bool pttUp = pttLine() ? bool(write.value & 2) : otherLineUp;
        EXPECT_EQ(bool(device.lines & otherLine()), pttUp) << "write " << write.value;
    }
}

TEST_P(OutputLinesTest, AnyBaseKeysAndOnlyTheLowBitsCount)
{
    const auto port = openPort();
    // 0x103 has both low bits set, so key and PTT go up; 0xFC clears both, so both go down; higher
    // bits change nothing.
    port->Out32(632, 0x103);
    EXPECT_TRUE(device.lines & keyLine());
    port->Out32(956, 0xFC);
    EXPECT_FALSE(device.lines & outputLines());
}

TEST_P(OutputLinesTest, ClosesWithTheLinesDownAndTheCrashHandlerDisarmedFirst)
{
    auto port = openPort();
    port->Out32(888, 3);
    device.calls.clear();
    port.reset();
    EXPECT_FALSE(device.lines & outputLines());
    EXPECT_FALSE(device.open);
    EXPECT_EQ(device.crashLines, 0);
    // Lines go down first, then the crash hook is disarmed, then the file closes.
    EXPECT_EQ(device.calls, QStringList({QStringLiteral("lower %1").arg(outputLines()),
                                         QStringLiteral("forgetOnCrash"), QStringLiteral("close")}));
}

TEST_P(OutputLinesTest, KeysUpEverywhereOnlyWhenTheKeyIsDownOrPttOn)
{
    // After 1 only the key is up: one K-. After 2 only PTT is on: with a PTT line both are
    // lowered, K- then P-; without one nothing was up, so no call. After 3: K- and, with PTT, P-.
    // A second call finds nothing up and makes no calls.
    const struct {
        std::int16_t value;
        QStringList withPtt;
        QStringList withoutPtt;
    } cases[] = {{1, {"K-"}, {"K-"}}, {2, {"K-", "P-"}, {}}, {3, {"K-", "P-"}, {"K-"}}};
    const auto port = openPort();
    for (const auto& c : cases) {
        port->Out32(888, c.value);
        device.calls.clear();
        port->keyUpEverywhere();
        EXPECT_EQ(lineChanges(), pttLine() ? c.withPtt : c.withoutPtt) << "after " << c.value;
        EXPECT_FALSE(device.lines & outputLines()) << "after " << c.value;
        port->keyUpEverywhere();
        EXPECT_TRUE(lineChanges().isEmpty()) << "after " << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Wirings, OutputLinesTest,
                         ::testing::Values(OutputLines{TIOCM_DTR, TIOCM_RTS}, OutputLines{TIOCM_RTS, TIOCM_DTR},
                                           OutputLines{TIOCM_DTR, 0}, OutputLines{TIOCM_RTS, 0}),
                         [](const ::testing::TestParamInfo<OutputLines>& info) {
                             // Names such as KeyOnDTRPttOnNone.
                             return "KeyOn" + lineName(info.param.keyLine) + "PttOn"
                                 + (info.param.pttLine ? lineName(info.param.pttLine) : "None");
                         });

class InputLineTest : public SerialPortTest, public ::testing::WithParamInterface<int> {};

TEST_P(InputLineTest, ReadsOnlyTheChosenInputLineAsBitSix)
{
    const int inputLine = GetParam();
    const auto port = openPort(TIOCM_DTR, inputLine);
    // Both outputs and every other input are up, yet the read is 0.
    device.lines = TIOCM_DTR | TIOCM_RTS | (AllInputLines & ~inputLine);
    EXPECT_EQ(port->Inp32(889), 0);
    device.lines = inputLine;
    // Only the chosen input up reads 64, at this address or another.
    EXPECT_EQ(port->Inp32(889), 64);
    EXPECT_EQ(port->Inp32(633), 64);
}

INSTANTIATE_TEST_SUITE_P(CtsDsrOrDcd, InputLineTest, ::testing::Values(TIOCM_CTS, TIOCM_DSR, TIOCM_CAR),
                         [](const ::testing::TestParamInfo<int>& info) { return lineName(info.param); });

struct OpenFailure {
    const char* name;
    const char* failingCall; // empty for the open itself
    int error;
    // The ErrorNumber the constructor must raise.
    int expectedNumber;
    const char* expectedSaid;
};

// Prints "open" when no call is named, since then open itself fails.
void PrintTo(const OpenFailure& failure, std::ostream* os)
{
    *os << (*failure.failingCall ? failure.failingCall : "open") << " " << failure.error;
}

class OpenFailureTest : public SerialPortTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailureTest, SaysWhyRaisesTheErrorAndLeavesNothingOpen)
{
    const OpenFailure& failure = GetParam();
    // A named call fails through failingCall; an empty name makes the open fail through openError.
    if (*failure.failingCall) {
        device.failingCall = QString::fromLatin1(failure.failingCall);
        device.failingCallError = failure.error;
    } else {
        device.openError = failure.error;
    }
    EXPECT_EQ(raisedErrorNumber([&] { openPort(); }), failure.expectedNumber);
    // Whichever step failed, the device ends closed with no crash lines armed.
    EXPECT_FALSE(device.open);
    EXPECT_EQ(device.crashLines, 0);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QString::fromUtf8(failure.expectedSaid));
}

// EACCES and ENOENT on open raise their own numbers and say a hint; ENOTTY on the first lower
// means not a serial device; a failed dropLinesAtClose is a device I/O error.
INSTANTIATE_TEST_SUITE_P(
    Steps, OpenFailureTest,
    ::testing::Values(OpenFailure{"DeviceForbidden", "", EACCES, ErrorNumber::PermissionDenied,
                                  "velkor: cannot open /dev/ttyUSB0: Permission denied — add your user to the "
                                  "dialout group (sudo usermod -aG dialout $USER, then log in again)"},
                      OpenFailure{"DeviceMissing", "", ENOENT, ErrorNumber::FileNotFound,
                                  "velkor: cannot open /dev/ttyUSB0: No such file or directory — is the adapter "
                                  "plugged in? (ls /dev/ttyUSB* /dev/ttyACM*)"},
                      OpenFailure{"NotASerialDevice", "lower", ENOTTY, ErrorNumber::PathFileAccessError,
                                  "velkor: cannot key up /dev/ttyUSB0: Inappropriate ioctl for device — it is not "
                                  "a serial device"},
                      OpenFailure{"SetUpFails", "dropLinesAtClose", EIO, ErrorNumber::DeviceIoError,
                                  "velkor: cannot set up /dev/ttyUSB0: Input/output error"}),
    [](const ::testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, AnAdapterPulledInUseFailsEveryLaterCallAndIsSaidOncePerReason)
{
    auto port = openPort();
    port->Out32(888, 1);
    // With no call named, every later call fails with EIO.
    device.failingCallError = EIO;
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 0); }), ErrorNumber::DeviceIoError);
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 0); }), ErrorNumber::DeviceIoError);
    EXPECT_EQ(raisedErrorNumber([&] { port->Inp32(889); }), ErrorNumber::DeviceIoError);
    // Each call raises, but the two key failures say one line and the read adds one: one line per
    // kind of action.
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot key /dev/ttyUSB0: Input/output error"),
                                 QStringLiteral("velkor: cannot read /dev/ttyUSB0: Input/output error")}));
    port.reset(); // closing a dead device raises nothing
    EXPECT_FALSE(device.open);
}

TEST_F(SerialPortTest, PttGoesOffWhenTheKeyLineCannotGoUpAndTheKeysFailureIsRaised)
{
    const auto port = openPort(TIOCM_DTR, TIOCM_CTS, TIOCM_RTS);
    port->Out32(888, 3);
    // With key and PTT up, lowering the key fails; PTT must still go down, and only the key's
    // failure is raised and said.
    device.failingCall = QStringLiteral("lower %1").arg(TIOCM_DTR);
    device.failingCallError = EIO;
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 0); }), ErrorNumber::DeviceIoError);
    EXPECT_FALSE(device.lines & TIOCM_RTS);
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot key /dev/ttyUSB0: Input/output error")}));
}

TEST_F(SerialPortTest, APttLineThatCannotSwitchOnIsSaidAndTheKeyIsNotTouched)
{
    const auto port = openPort(TIOCM_DTR, TIOCM_CTS, TIOCM_RTS);
    device.failingCall = QStringLiteral("raise %1").arg(TIOCM_RTS);
    device.failingCallError = EIO;
    device.calls.clear();
    // Raising PTT is the first call of a write of 3; when it fails no key call is made.
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 3); }), ErrorNumber::DeviceIoError);
    EXPECT_EQ(device.calls, QStringList({QStringLiteral("raise %1").arg(TIOCM_RTS)}));
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot switch PTT on /dev/ttyUSB0: Input/output error")}));
}

} // namespace
