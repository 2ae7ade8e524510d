/*
 * Tests GpioPort against FakeGpioCalls, which acts on a FakeGpioChip the fixture owns, so every
 * request, line level and failure is visible to the test. Opening must request the key and input
 * lines, and the PTT line when wired, each with its level, and leave the outputs inactive. Out32
 * drives the key from bit 0 and PTT from bit 1, and Inp32 reports the input as bit 6.
 * keyUpEverywhere and destruction must leave the outputs inactive. Each failure raises a
 * RunTimeError and gives one message line to the callback passed at construction, which collects
 * lines into said.
 */
#include "GpioLevels.h"
#include "KeyAndPttWrites.h"
#include "RaisedError.h"

#include "platform/port/GpioCalls.h"
#include "platform/port/GpioPort.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace {

// FakeGpioCalls expects any PTT request at this offset.
constexpr unsigned PttOffset = 22;

// A chip's lines as the tests see them, at their logical (active or not) levels.
struct FakeGpioChip {
    // The chip name that openChip received.
    QByteArray openedChip;
    bool keyRequested = false;
    bool keyActive = true; // what a line left unrequested would show; the request must lower it
    bool keyActiveLow = false;
    bool pttRequested = false;
    bool pttActive = true; // likewise
    bool pttActiveLow = false;
    bool inputRequested = false;
    bool inputActive = false;
    bool inputActiveLow = false;
    QStringList changes; // each output line set, in order: "K+" key active, "P-" PTT inactive ...
    // When set, the named call fails with it (every call when the name is empty).
    int error = 0;
    QString failingCall;
};

// Each override first checks the offset or request state it expects. It then goes through call(),
// which either returns the set error with no effect, or applies the effect and returns 0.
class FakeGpioCalls : public GpioCalls {
public:
    explicit FakeGpioCalls(FakeGpioChip& chip) : chip_(chip) {}

    int openChip(const QByteArray& chip) override
    {
        return call(QStringLiteral("openChip"), [&] { chip_.openedChip = chip; });
    }
    int requestKeyLine(unsigned offset, bool activeLow) override
    {
        // The key is expected at 17 and the input at 27, the offsets openPort wires.
        EXPECT_EQ(offset, 17u);
        return call(QStringLiteral("requestKeyLine"), [&] {
            chip_.keyRequested = true;
            // A granted request sets the line inactive; a failed request leaves it at the field's
            // starting true.
            chip_.keyActive = false;
            chip_.keyActiveLow = activeLow;
        });
    }
    int requestPttLine(unsigned offset, bool activeLow) override
    {
        EXPECT_EQ(offset, PttOffset);
        return call(QStringLiteral("requestPttLine"), [&] {
            chip_.pttRequested = true;
            chip_.pttActive = false;
            chip_.pttActiveLow = activeLow;
        });
    }
    int requestInputLine(unsigned offset, bool activeLow) override
    {
        EXPECT_EQ(offset, 27u);
        return call(QStringLiteral("requestInputLine"), [&] {
            chip_.inputRequested = true;
            chip_.inputActiveLow = activeLow;
        });
    }
    int setKeyLine(bool active) override
    {
        // Setting a line that was never requested fails the test, though the call still goes
        // through.
        EXPECT_TRUE(chip_.keyRequested);
        return call(QStringLiteral("setKeyLine"), [&] {
            chip_.keyActive = active;
            chip_.changes.append(active ? QStringLiteral("K+") : QStringLiteral("K-"));
        });
    }
    int setPttLine(bool active) override
    {
        EXPECT_TRUE(chip_.pttRequested);
        return call(QStringLiteral("setPttLine"), [&] {
            chip_.pttActive = active;
            chip_.changes.append(active ? QStringLiteral("P+") : QStringLiteral("P-"));
        });
    }
    int readInputLine(bool& active) override
    {
        EXPECT_TRUE(chip_.inputRequested);
        // The fake reports inputActive unchanged; inputActiveLow plays no part here.
        return call(QStringLiteral("readInputLine"), [&] { active = chip_.inputActive; });
    }

private:
    template <typename Effect>
    int call(const QString& name, Effect effect)
    {
        // An error of 0 fails nothing. Once an error is set, an empty failingCall fails every call
        // and otherwise only the call of that name; for example, ENODEV with no name fails every
        // later call.
        if (chip_.error && (chip_.failingCall.isEmpty() || chip_.failingCall == name))
            return chip_.error;
        effect();
        return 0;
    }

    FakeGpioChip& chip_;
};

class GpioPortTest : public ::testing::Test {
protected:
    // Wires gpiochip0 with key 17 and input 27 and collects the port's messages in said. The fake
    // holds a reference to chip, so tests read and change line state there while the port lives.
    std::unique_ptr<GpioPort> openPort(bool keyActiveLow = false, bool inputActiveLow = false,
                                       std::optional<unsigned> pttLine = std::nullopt, bool pttActiveLow = false)
    {
        return std::make_unique<GpioPort>(
            GpioWiring{QStringLiteral("gpiochip0"), 17, 27, keyActiveLow, inputActiveLow, pttLine, pttActiveLow},
            std::make_unique<FakeGpioCalls>(chip), [this](const QString& line) { said.append(line); });
    }
    std::unique_ptr<GpioPort> openPortWithPtt(bool pttActiveLow = false)
    {
        return openPort(false, false, PttOffset, pttActiveLow);
    }

    FakeGpioChip chip;
    QStringList said;
};

class GpioLevelsTest : public GpioPortTest, public ::testing::WithParamInterface<GpioLevels> {};

TEST_P(GpioLevelsTest, RequestsBothLinesWithTheirLevelsAndTheKeyUp)
{
    const auto port = openPort(GetParam().keyActiveLow, GetParam().inputActiveLow);
    EXPECT_EQ(chip.openedChip, QByteArray("gpiochip0"));
    EXPECT_TRUE(chip.keyRequested);
    EXPECT_FALSE(chip.keyActive);
    EXPECT_EQ(chip.keyActiveLow, GetParam().keyActiveLow);
    EXPECT_TRUE(chip.inputRequested);
    EXPECT_EQ(chip.inputActiveLow, GetParam().inputActiveLow);
    EXPECT_FALSE(chip.pttRequested) << "no PTT line unless wired";
    EXPECT_TRUE(said.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ActiveLevels, GpioLevelsTest,
                         ::testing::Values(GpioLevels{false, false}, GpioLevels{true, false},
                                           GpioLevels{false, true}, GpioLevels{true, true}),
                         gpioLevelsName);

TEST_F(GpioPortTest, RequestsThePttLineInactiveAtItsLevel)
{
    for (const bool activeLow : {false, true}) {
        // The port from the previous round has already been destroyed, so this gives the next port
        // fresh line state.
        chip = FakeGpioChip();
        const auto port = openPortWithPtt(activeLow);
        EXPECT_TRUE(chip.pttRequested);
        EXPECT_FALSE(chip.pttActive);
        EXPECT_EQ(chip.pttActiveLow, activeLow);
        EXPECT_TRUE(chip.keyRequested && chip.inputRequested);
    }
}

class GpioWritesTest : public GpioPortTest, public ::testing::WithParamInterface<bool> {
protected:
    bool hasPtt() const { return GetParam(); }
};

TEST_P(GpioWritesTest, KeysFromBitZeroAndSwitchesPttFromBitOneWhereWired)
{
    const auto port = hasPtt() ? openPortWithPtt() : openPort();
    for (const KeyAndPttWrite& write : keyAndPttWrites()) {
        // Cleared for each write, so the comparison covers only this write's changes.
        chip.changes.clear();
        port->Out32(888, write.value);
        EXPECT_EQ(chip.changes, hasPtt() ? write.changes : withoutPtt(write.changes)) << "write " << write.value;
        EXPECT_EQ(chip.keyActive, bool(write.value & 1)) << "write " << write.value;
        if (hasPtt()) {
            EXPECT_EQ(chip.pttActive, bool(write.value & 2)) << "write " << write.value;
        }
    }
    // 0x303 has low byte 0x03, with bit 0 set, so the key goes active.
    port->Out32(956, 0x303); // any base; only the low byte counts
    EXPECT_TRUE(chip.keyActive);
}

TEST_P(GpioWritesTest, LeavesTheOutputLinesInactiveWhenItEnds)
{
    auto port = hasPtt() ? openPortWithPtt() : openPort();
    port->Out32(888, 3);
    // The port is destroyed while key and PTT are both active.
    port.reset();
    EXPECT_FALSE(chip.keyActive);
    if (hasPtt()) {
        EXPECT_FALSE(chip.pttActive);
    }
}

TEST_P(GpioWritesTest, KeysUpEverywhereWhateverAddressKeyedDownOrPutPttOn)
{
    const auto port = hasPtt() ? openPortWithPtt() : openPort();
    // 1 keys, 2 switches PTT on, and 3 does both, so each case has something to undo.
    for (const std::int16_t value : {1, 2, 3}) {
        port->Out32(632, value);
        port->keyUpEverywhere();
        EXPECT_FALSE(chip.keyActive) << "after " << value;
        if (hasPtt()) {
            EXPECT_FALSE(chip.pttActive) << "after " << value;
        }
        // With every output already inactive, a second keyUpEverywhere must set no line at all.
        chip.changes.clear();
        port->keyUpEverywhere();
        EXPECT_TRUE(chip.changes.isEmpty()) << "after " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(PttOrNot, GpioWritesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithPtt" : "WithoutPtt");
                         });

TEST_F(GpioPortTest, ReadsTheInputAsBitSix)
{
    const auto port = openPortWithPtt();
    port->Out32(888, 3);
    // The key and PTT are active after writing 3, yet the input bit stays 0.
    EXPECT_EQ(port->Inp32(889), 0);
    chip.inputActive = true;
    // 64 is bit 6 alone, 1 << 6.
    EXPECT_EQ(port->Inp32(889), 64);
}

struct GpioOpenFailure {
    const char* name;
    const char* failingCall;
    int error;
    // The ErrorNumber that opening must raise for this errno.
    int expectedNumber;
    const char* expectedSaid;
};

void PrintTo(const GpioOpenFailure& failure, std::ostream* os)
{
    *os << failure.failingCall << " " << failure.error;
}

class GpioOpenFailureTest : public GpioPortTest, public ::testing::WithParamInterface<GpioOpenFailure> {};

TEST_P(GpioOpenFailureTest, SaysWhichStepFailedAndRaisesItsError)
{
    // Only the named step fails; the steps before it succeed.
    chip.failingCall = QString::fromLatin1(GetParam().failingCall);
    chip.error = GetParam().error;
    // The PTT line is wired here, so a failing requestPttLine is reached.
    EXPECT_EQ(raisedErrorNumber([&] { openPortWithPtt(); }), GetParam().expectedNumber);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QString::fromUtf8(GetParam().expectedSaid));
}

// Each message gives the step, line and chip, the errno text and then a hint for that cause.
// ENOENT raises FileNotFound, EACCES raises PermissionDenied, EBUSY on either output line raises
// PermissionDenied, and EINVAL on the input line raises PathFileAccessError.
INSTANTIATE_TEST_SUITE_P(
    Steps, GpioOpenFailureTest,
    ::testing::Values(GpioOpenFailure{"ChipMissing", "openChip", ENOENT, ErrorNumber::FileNotFound,
                                      "velkor: cannot open GPIO chip gpiochip0: No such file or directory — "
                                      "gpiodetect lists the chips there are"},
                      GpioOpenFailure{"ChipForbidden", "openChip", EACCES, ErrorNumber::PermissionDenied,
                                      "velkor: cannot open GPIO chip gpiochip0: Permission denied — add your user "
                                      "to the gpio group (sudo usermod -aG gpio $USER, then log in again), or run "
                                      "as root"},
                      GpioOpenFailure{"KeyLineBusy", "requestKeyLine", EBUSY, ErrorNumber::PermissionDenied,
                                      "velkor: cannot drive GPIO line 17 of gpiochip0: Device or resource busy — "
                                      "another program holds the line (gpioinfo names it)"},
                      GpioOpenFailure{"PttLineBusy", "requestPttLine", EBUSY, ErrorNumber::PermissionDenied,
                                      "velkor: cannot drive GPIO line 22 of gpiochip0: Device or resource busy — "
                                      "another program holds the line (gpioinfo names it)"},
                      GpioOpenFailure{"InputLineUnknown", "requestInputLine", EINVAL, ErrorNumber::PathFileAccessError,
                                      "velkor: cannot read GPIO line 27 of gpiochip0: Invalid argument — gpioinfo "
                                      "lists the lines the chip has"}),
    [](const ::testing::TestParamInfo<GpioOpenFailure>& info) { return std::string(info.param.name); });

TEST_F(GpioPortTest, AChipGoneInUseFailsEachCallWithItsError)
{
    const auto port = openPortWithPtt();
    // With no call named, every later call fails with ENODEV, so each of the three calls below
    // raises DeviceUnavailable.
    chip.error = ENODEV;
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 2); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(raisedErrorNumber([&] { port->Out32(888, 1); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(raisedErrorNumber([&] { port->Inp32(889); }), ErrorNumber::DeviceUnavailable);
    // One message per failed call, in order: the write of 2 fails at PTT, the write of 1 at the
    // key, and the read at the input.
    EXPECT_EQ(said, QStringList({QStringLiteral("velkor: cannot switch PTT on GPIO line 22 of gpiochip0: No such device"),
                                 QStringLiteral("velkor: cannot key GPIO line 17 of gpiochip0: No such device"),
                                 QStringLiteral("velkor: cannot read GPIO line 27 of gpiochip0: No such device")}));
}

} // namespace
