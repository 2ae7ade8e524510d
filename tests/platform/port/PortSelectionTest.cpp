/*
 * Tests selectPort, which turns a port choice string into a PortIo and reports problems through a
 * callback, one line per message. The fixture collects every reported line in said, so tests can
 * check when and how often a reason is given. Choices that cannot be parsed are reported at once,
 * and the port they give throws RunTimeError on every call. auto and the empty choice put off the
 * decision until the first call, then decide each base address once and fall back to a virtual
 * unit. Virtual, serial and gpio forms are checked for their options, their logged or played
 * input, and the error each gives when its file or device is missing.
 */
#include "FakeParportTree.h"
#include "NamedText.h"

#include "platform/port/PortSelection.h"
#include "platform/port/virtual/VirtualPort.h"
#include "platform/runtime/RunTimeError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Selects a port against a fake kernel tree, keeping what it says on standard error.
class PortSelectionTest : public ::testing::Test {
protected:
    std::unique_ptr<PortIo> select(const QString& choice)
    {
        // Passes the fake tree's root as the place to look for ports, and appends each line the
        // selection reports to said.
        return selectPort(choice, tree.root(), [this](const QString& line) { said.append(line); });
    }

    FakeParportTree tree;
    QStringList said;
};

// Writes 0 to base 888 and returns the RunTimeError number, or 0 if the write did not throw.
int errorNumberOfWrite(PortIo& port)
{
    try {
        port.Out32(888, 0);
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

class AutoSelection : public PortSelectionTest, public ::testing::WithParamInterface<NamedText> {};

TEST_P(AutoSelection, FallsBackToTheVirtualUnitAndSaysSoOnce)
{
    // Auto and the empty choice must behave alike.
    const auto port = select(QString::fromLatin1(GetParam().text));
    EXPECT_TRUE(said.isEmpty()) << "the choice waits for the first call";
    port->Out32(888, 1);
    EXPECT_EQ(port->Inp32(888), 1); // the virtual unit reads back its data register
    // The status register reads 0, so the virtual unit defaults to space.
    EXPECT_EQ(port->Inp32(889), 0);
    port->Out32(888, 0);
    // Three calls on base 888 gave one line: the fallback for a base is said only once.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("no parallel port at address 888"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("virtual interface unit"))) << said[0].toStdString();
    // A second base address gets its own decision and its own line.
    port->Out32(632, 0);
    ASSERT_EQ(said.size(), 2) << "a new base is decided afresh";
    EXPECT_TRUE(said[1].contains(QStringLiteral("no parallel port at address 632"))) << said[1].toStdString();
}

TEST_F(PortSelectionTest, AutoKeysUpEveryBaseItKeyedDown)
{
    const auto port = select(QStringLiteral("auto"));
    port->Out32(888, 1);
    port->Out32(632, 1);
    // After both bases are keyed down, keyUpEverywhere must write 0 to each, and both read back 0.
    port->keyUpEverywhere();
    EXPECT_EQ(port->Inp32(888), 0);
    EXPECT_EQ(port->Inp32(632), 0);
}

INSTANTIATE_TEST_SUITE_P(AutoOrEmpty, AutoSelection,
                         ::testing::Values(NamedText{"Auto", "auto"}, NamedText{"Empty", ""}), nameOfText);

TEST_F(PortSelectionTest, AutoFallsBackWhenThePortDoesNotOpen)
{
    // The fake kernel lists a port at 888 and has a device node that the selection cannot claim.
    tree.listPort(0, "888\t1912\n");
    tree.addNode(0);
    const auto port = select(QStringLiteral("auto"));
    EXPECT_EQ(port->Inp32(889), 0); // the first call may be a read; it picks the port at 888
    port->Out32(888, 1);
    // Only one line: the read at 889 and the write at 888 share one decision for their base.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("cannot claim %1").arg(tree.nodePath(0)))) << said[0].toStdString();
}

TEST_F(PortSelectionTest, ParportWithoutADeviceFailsEveryCallAndSaysWhy)
{
    // parport with nothing listed is accepted as a choice, but every call then throws
    // DeviceUnavailable.
    const auto port = select(QStringLiteral("parport"));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::DeviceUnavailable);
    EXPECT_THROW(port->Inp32(889), RunTimeError);
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::DeviceUnavailable);
    // The same reason is said once, however often the call fails.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral("velkor: no parallel port at address 888 (378h): the kernel lists none"));
}

TEST_F(PortSelectionTest, ParportSaysTheOperatingSystemsReason)
{
    // The port is listed but has no device node, so opening fails with ENOENT, reported as
    // FileNotFound with the system's text.
    tree.listPort(0, "888\t1912\n");
    const auto port = select(QStringLiteral("parport"));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::FileNotFound);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("No such file or directory"))) << said[0].toStdString();
}

class RefusedSelection : public PortSelectionTest, public ::testing::WithParamInterface<NamedText> {};

TEST_P(RefusedSelection, FailsEveryCallAndNamesWhatWasNotUnderstood)
{
    const QString choice = QString::fromLatin1(GetParam().text);
    const auto port = select(choice);
    // A refused choice is said at selection, before any call, unlike the deferred auto.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("not understood"))) << said[0].toStdString();
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::DeviceUnavailable);
    EXPECT_THROW(port->Inp32(889), RunTimeError);
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::DeviceUnavailable);
}

// Choices are case-sensitive and not trimmed. wpm, jitter and gauss need play; jitter and gauss
// refuse 1 and negatives, and wpm refuses 0. serial needs a device, keys only on DTR or RTS, reads
// only CTS, DSR or DCD, and keeps PTT off the key line. gpio needs a chip and two different
// non-negative line offsets.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSelection,
    ::testing::Values(
        NamedText{"UnknownKind", "bogus"},
        NamedText{"CapitalisedParport", "Parport"},
        NamedText{"VirtualUnknownInput", "virtual:echo"},
        NamedText{"VirtualEmptyLogName", "virtual:loopback,log="},
        NamedText{"VirtualRunOn", "virtualx"},
        NamedText{"AutoAfterABlank", " auto"},
        NamedText{"VirtualEmptyPlayName", "virtual:play="},
        NamedText{"VirtualWpmWithoutPlay", "virtual:wpm=20"},
        NamedText{"VirtualJitterWithoutPlay", "virtual:jitter=0.1"},
        NamedText{"VirtualGaussWithoutPlay", "virtual:gauss=0.2"},
        NamedText{"VirtualLoopbackWithWpm", "virtual:loopback,wpm=20"},
        NamedText{"PlayAtZeroWpm", "virtual:play=text.txt,wpm=0"},
        NamedText{"PlayWpmNotANumber", "virtual:play=text.txt,wpm=fast"},
        NamedText{"PlayJitterOfOne", "virtual:play=text.txt,jitter=1"},
        NamedText{"PlayNegativeJitter", "virtual:play=text.txt,jitter=-0.1"},
        NamedText{"PlayGaussOfOne", "virtual:play=text.txt,gauss=1"},
        NamedText{"SerialWithoutDevice", "serial:"},
        NamedText{"SerialOptionWithoutDevice", "serial:,key=dtr"},
        NamedText{"CapitalisedSerial", "Serial:/dev/ttyUSB0"},
        NamedText{"SerialKeyOnAnInputLine", "serial:/dev/ttyUSB0,key=cts"},
        NamedText{"SerialInputOnAnOutputLine", "serial:/dev/ttyUSB0,input=rts"},
        NamedText{"SerialUnknownOption", "serial:/dev/ttyUSB0,baud=9600"},
        NamedText{"SerialPttOnTheKeyLine", "serial:/dev/ttyUSB0,key=rts,ptt=rts"},
        NamedText{"SerialPttOnAnInputLine", "serial:/dev/ttyUSB0,ptt=dcd"},
        NamedText{"GpioWithoutChip", "gpio:"},
        NamedText{"GpioWithoutLines", "gpio:gpiochip0"},
        NamedText{"GpioOneLine", "gpio:gpiochip0:17"},
        NamedText{"GpioSameLineTwice", "gpio:gpiochip0:17,17"},
        NamedText{"GpioEmptyChip", "gpio::17,27"},
        NamedText{"GpioLineNotANumber", "gpio:gpiochip0:a,27"},
        NamedText{"GpioNegativeLine", "gpio:gpiochip0:17,-1"},
        NamedText{"GpioUnknownLevel", "gpio:gpiochip0:17,27,key-active=sideways"},
        NamedText{"GpioUnknownOption", "gpio:gpiochip0:17,27,pull=up"},
        NamedText{"GpioPttOnTheKeyLine", "gpio:gpiochip0:17,27,ptt=17"},
        NamedText{"GpioPttLevelWithoutPtt", "gpio:gpiochip0:17,27,ptt-active=low"}),
    nameOfText);

TEST_F(PortSelectionTest, PttOnTheKeyLineIsSaidAsAWiringErrorWithEveryForm)
{
    // With no key option the serial key line is DTR, so ptt=dtr collides with it; the message
    // names the option, the reason and every accepted form.
    select(QStringLiteral("serial:/dev/ttyUSB0,ptt=dtr"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral(
                           "velkor: VELKOR_PORT option \"ptt=dtr\" (PTT on the key line, DTR) is not understood; use "
                           "auto, parport, virtual[:space|loopback|play=FILE[,wpm=N][,jitter=F][,gauss=F]][,log=FILE], "
                           "serial:DEVICE[,key=dtr|rts][,input=cts|dsr|dcd][,ptt=dtr|rts|none] or "
                           "gpio:CHIP:OUT,IN[,key-active=low][,input-active=low][,ptt=OFFSET[,ptt-active=low]]"
                           "[,debounce=US]"));
}

TEST_F(PortSelectionTest, VirtualDefaultsToSpaceAndSaysNothing)
{
    // virtual, virtual: and virtual:space all leave the input at 0 and say nothing.
    for (const char* choice : {"virtual", "virtual:", "virtual:space"}) {
        const auto port = select(QString::fromLatin1(choice));
        port->Out32(888, 1);
        EXPECT_EQ(port->Inp32(889), 0) << choice;
    }
    EXPECT_TRUE(said.isEmpty());
}

// Hours of keying must not grow the program: its virtual unit keeps no record of the writes in
// memory, the log file being the record.
TEST_F(PortSelectionTest, VirtualKeepsNoRecordOfItsWritesInMemory)
{
    const auto port = select(QStringLiteral("virtual"));
    for (int i = 0; i < 1000; ++i)
        port->Out32(888, static_cast<std::int16_t>(i & 1));
    // The cast reaches the VirtualPort so its writes() can be inspected; after 1000 writes it must
    // still be empty.
    const auto* unit = dynamic_cast<VirtualPort*>(port.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->writes().empty());
}

// A value that would retitle and clear the terminal is quoted with its control bytes escaped.
TEST_F(PortSelectionTest, AValueNotUnderstoodIsQuotedWithItsControlsEscaped)
{
    select(QStringLiteral("virtual:\u001b]0;owned\u0007\u001b[2J"));
    ASSERT_EQ(said.size(), 1);
    // Each control byte appears as a backslash, an x and two hex digits, so no raw ESC reaches the
    // terminal.
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("velkor: VELKOR_PORT option \"\\x1b]0;owned\\x07\\x1b[2J\" is not "
                                                  "understood")))
        << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QChar(0x1b)));
}

TEST_F(PortSelectionTest, VirtualLoopbackFollowsTheKeyLine)
{
    const auto port = select(QStringLiteral("virtual:loopback"));
    // Loopback: the input reads 64 while the data register holds 1, and 0 when it holds 0.
    port->Out32(888, 1);
    EXPECT_EQ(port->Inp32(889), 64);
    port->Out32(888, 0);
    EXPECT_EQ(port->Inp32(889), 0);
}

TEST_F(PortSelectionTest, VirtualLogsToTheNamedFile)
{
    const QString log = QDir(tree.root()).filePath(QStringLiteral("keying.log"));
    // Options may come in any order, here log before loopback.
    const auto port = select(QStringLiteral("virtual:log=%1,loopback").arg(log));
    port->Out32(888, 1);
    EXPECT_EQ(port->Inp32(889), 64);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each write adds a line ending in its base and its value.
    EXPECT_TRUE(file.readAll().endsWith(" 888 1\n"));
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(PortSelectionTest, VirtualWithAnUnopenableLogFailsWithItsError)
{
    // The folder missing does not exist, so the log cannot be opened, and the failure comes back
    // as FileNotFound.
    const QString log = QDir(tree.root()).filePath(QStringLiteral("missing/keying.log"));
    const auto port = select(QStringLiteral("virtual:log=%1").arg(log));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::FileNotFound);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral("velkor: cannot open the port log %1: No such file or directory").arg(log));
}

class PlaySelection : public PortSelectionTest, public ::testing::WithParamInterface<NamedText> {};

TEST_P(PlaySelection, KeysTheFilesTextOnTheInput)
{
    // T is a single dah of 3 units.
    tree.writeFile(QStringLiteral("text.txt"), "T");
    const QString path = QDir(tree.root()).filePath(QStringLiteral("text.txt"));
    const auto port = select(QString::fromLatin1(GetParam().text).arg(path));
    port->Out32(888, 0);
    // The text starts at the first read with the dah of T, which lasts far longer than a read.
    EXPECT_EQ(port->Inp32(889), 64);
    EXPECT_EQ(port->Inp32(888), 0) << "the data register reads back as written";
    EXPECT_TRUE(said.isEmpty());
}

// In LastInputWins, had loopback won, the input would read 0 after the write of 0, so reading 64
// shows that the later play wins. TimingBeforePlay shows that timing options may come before play.
INSTANTIATE_TEST_SUITE_P(Options, PlaySelection,
                         ::testing::Values(NamedText{"PlayAlone", "virtual:play=%1"},
                                           NamedText{"WithWpm", "virtual:play=%1,wpm=20"},
                                           NamedText{"TimingBeforePlay", "virtual:wpm=5,jitter=0.1,play=%1"},
                                           NamedText{"WithGaussianJitter", "virtual:play=%1,wpm=20,gauss=0.2"},
                                           NamedText{"LastInputWins", "virtual:play=%1,loopback,play=%1"},
                                           NamedText{"FractionalWpmWithoutJitter",
                                                     "virtual:play=%1,wpm=12.5,jitter=0"}),
                         nameOfText);

TEST_F(PortSelectionTest, PlayWithNothingToKeyStaysAtSpace)
{
    // Blank, CR LF and # give nothing to key.
    tree.writeFile(QStringLiteral("blank.txt"), " \r\n#");
    const auto port = select(QStringLiteral("virtual:play=%1").arg(QDir(tree.root()).filePath(QStringLiteral("blank.txt"))));
    EXPECT_EQ(port->Inp32(889), 0);
    EXPECT_EQ(port->Inp32(889), 0);
}

TEST_F(PortSelectionTest, PlayWithAMissingFileFailsWithItsError)
{
    const QString path = QDir(tree.root()).filePath(QStringLiteral("missing.txt"));
    // A missing file to play is thrown as FileNotFound and said once with its path and the
    // system's text.
    const auto port = select(QStringLiteral("virtual:play=%1,wpm=20").arg(path));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::FileNotFound);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral("velkor: cannot read the text to play %1: No such file or directory").arg(path));
}

TEST_F(PortSelectionTest, SerialWithoutTheDeviceFailsWithItsErrorAndSaysWhatToCheck)
{
    const QString device = QDir(tree.root()).filePath(QStringLiteral("ttyUSB0"));
    const auto port = select(QStringLiteral("serial:%1,key=rts").arg(device));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::FileNotFound);
    EXPECT_THROW(port->Inp32(889), RunTimeError);
    ASSERT_EQ(said.size(), 1);
    // The message adds where to look for serial adapters.
    EXPECT_EQ(said[0], QStringLiteral("velkor: cannot open %1: No such file or directory — is the adapter plugged "
                                      "in? (ls /dev/ttyUSB* /dev/ttyACM*)")
                           .arg(device));
}

TEST_F(PortSelectionTest, SerialOnAPlainFileSaysItIsNoSerialDevice)
{
    // A plain file opens but is no terminal, so the serial setup's ioctl fails with ENOTTY,
    // reported as PathFileAccessError.
    tree.writeFile(QStringLiteral("notatty"), "");
    const auto port = select(QStringLiteral("serial:%1").arg(QDir(tree.root()).filePath(QStringLiteral("notatty"))));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::PathFileAccessError);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].endsWith(QStringLiteral("Inappropriate ioctl for device — it is not a serial device")))
        << said[0].toStdString();
}

TEST_F(PortSelectionTest, GpioWithoutTheChipFailsWithItsError)
{
    // No chip goes by this name; the message points to gpiodetect.
    const auto port = select(QStringLiteral("gpio:velkor-no-such-chip:17,27"));
    EXPECT_EQ(errorNumberOfWrite(*port), ErrorNumber::FileNotFound);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QStringLiteral("velkor: cannot open GPIO chip velkor-no-such-chip: No such file or directory — "
                                      "gpiodetect lists the chips there are"));
}

} // namespace
