/*
 * Tests readSerialWiring and readGpioWiring, which parse wiring text into a device, lines, levels
 * and debounce, or refuse it and put the reason in badOption. Each table is a value-parameterized
 * gtest suite whose instances are named by the case's name field. The PrintTo overloads show only
 * a case's text when a check fails.
 */
#include "platform/port/gpio/GpioWiring.h"
#include "platform/port/serial/SerialWiring.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>

namespace {

// keyLine, inputLine and pttLine hold TIOCM modem-line bits; a pttLine of 0 means no PTT line.
struct SerialCase {
    const char* name;
    const char* text;
    const char* devicePath;
    int keyLine;
    int inputLine;
    int pttLine;
};

// gtest finds this by argument-dependent lookup and prints the option text instead of the struct's
// raw bytes.
void PrintTo(const SerialCase& c, std::ostream* os)
{
    *os << c.text;
}

class SerialWiringTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialWiringTest, ReadsTheDeviceAndItsLines)
{
    QString badOption;
    // A refused text yields an empty optional and a reason in badOption, which is shown here if
    // this parse fails.
    const std::optional<SerialWiring> wiring = readSerialWiring(QString::fromLatin1(GetParam().text), badOption);
    ASSERT_TRUE(wiring) << badOption.toStdString();
    EXPECT_EQ(wiring->devicePath, QString::fromLatin1(GetParam().devicePath));
    EXPECT_EQ(wiring->keyLine, GetParam().keyLine);
    EXPECT_EQ(wiring->inputLine, GetParam().inputLine);
    EXPECT_EQ(wiring->pttLine, GetParam().pttLine);
}

// The defaults are key on DTR, input on CTS and PTT on RTS. Moving the key to RTS puts PTT on DTR,
// whichever of key and ptt is named first. Line values match in any case, a later option overrides
// an earlier one, a trailing comma is ignored, and ptt=none gives 0.
INSTANTIATE_TEST_SUITE_P(
    Options, SerialWiringTest,
    ::testing::Values(
        SerialCase{"DefaultLines", "/dev/ttyUSB0", "/dev/ttyUSB0", TIOCM_DTR, TIOCM_CTS, TIOCM_RTS},
        SerialCase{"KeyOnRts", "/dev/ttyUSB1,key=rts", "/dev/ttyUSB1", TIOCM_RTS, TIOCM_CTS, TIOCM_DTR},
        SerialCase{"InputOnDsr", "/dev/ttyACM0,input=dsr", "/dev/ttyACM0", TIOCM_DTR, TIOCM_DSR, TIOCM_RTS},
        SerialCase{"LinesInCapitals", "/dev/ttyS0,input=DCD,key=RTS,ptt=DTR", "/dev/ttyS0", TIOCM_RTS, TIOCM_CAR,
                   TIOCM_DTR},
        SerialCase{"LastOptionWinsAndTrailingComma", "/dev/ttyUSB0,key=rts,key=dtr,", "/dev/ttyUSB0", TIOCM_DTR,
                   TIOCM_CTS, TIOCM_RTS},
        SerialCase{"PttNamedBeforeTheKeyMoves", "/dev/ttyUSB0,ptt=dtr,key=rts", "/dev/ttyUSB0", TIOCM_RTS, TIOCM_CTS,
                   TIOCM_DTR},
        SerialCase{"NoPtt", "/dev/ttyUSB0,ptt=none", "/dev/ttyUSB0", TIOCM_DTR, TIOCM_CTS, 0},
        SerialCase{"NoPttKeyOnRts", "/dev/ttyUSB0,key=rts,ptt=None", "/dev/ttyUSB0", TIOCM_RTS, TIOCM_CTS, 0}),
    [](const ::testing::TestParamInfo<SerialCase>& info) { return std::string(info.param.name); });

// A wiring the parser refuses, with the reason it gives.
struct RefusedWiring {
    const char* name;
    const char* text;
    // The exact text badOption must hold, with the option quoted as written.
    const char* badOption;
};

void PrintTo(const RefusedWiring& c, std::ostream* os)
{
    *os << c.text;
}

// Names each instance by its case; both refusal suites use it.
std::string nameOfRefusal(const ::testing::TestParamInfo<RefusedWiring>& info)
{
    return info.param.name;
}

class RefusedSerialWiring : public ::testing::TestWithParam<RefusedWiring> {};

TEST_P(RefusedSerialWiring, NamesWhatIsWrong)
{
    QString badOption;
    EXPECT_FALSE(readSerialWiring(QString::fromLatin1(GetParam().text), badOption));
    EXPECT_EQ(badOption, QString::fromLatin1(GetParam().badOption));
}

// PTT on the key line is judged after all options are read, so ptt=RTS followed by key=rts is
// refused although RTS was free when ptt was read. An input line, an empty value and an option
// name in capitals are refused too.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedSerialWiring,
    ::testing::Values(
        RefusedWiring{"PttOnTheDefaultKeyLine", "/dev/ttyUSB0,ptt=dtr", "option \"ptt=dtr\" (PTT on the key line, DTR)"},
        RefusedWiring{"PttOnTheKeyLineNamedLater", "/dev/ttyUSB0,ptt=RTS,key=rts",
                      "option \"ptt=RTS\" (PTT on the key line, RTS)"},
        RefusedWiring{"PttOnAnInputLine", "/dev/ttyUSB0,ptt=cts", "option \"ptt=cts\""},
        RefusedWiring{"PttWithoutALine", "/dev/ttyUSB0,ptt=", "option \"ptt=\""},
        RefusedWiring{"PttNameInCapitals", "/dev/ttyUSB0,PTT=rts", "option \"PTT=rts\""}),
    nameOfRefusal);

// Marks a case with no PTT line, since pttLine is a plain int there and every real offset is
// non-negative.
constexpr int NoPtt = -1;

struct GpioCase {
    const char* name;
    const char* text;
    const char* chip;
    unsigned keyLine;
    unsigned inputLine;
    bool keyActiveLow;
    bool inputActiveLow;
    int pttLine; // NoPtt for none
    bool pttActiveLow;
    // Defaults to 0, so most cases leave it out.
    unsigned debounceMicroseconds = 0;
};

void PrintTo(const GpioCase& c, std::ostream* os)
{
    *os << c.text;
}

class GpioWiringTest : public ::testing::TestWithParam<GpioCase> {};

TEST_P(GpioWiringTest, ReadsTheChipItsLinesAndTheirLevels)
{
    QString badOption;
    const std::optional<GpioWiring> wiring = readGpioWiring(QString::fromLatin1(GetParam().text), badOption);
    ASSERT_TRUE(wiring) << badOption.toStdString();
    EXPECT_EQ(wiring->chip, QString::fromLatin1(GetParam().chip));
    EXPECT_EQ(wiring->keyLine, GetParam().keyLine);
    EXPECT_EQ(wiring->inputLine, GetParam().inputLine);
    EXPECT_EQ(wiring->keyActiveLow, GetParam().keyActiveLow);
    EXPECT_EQ(wiring->inputActiveLow, GetParam().inputActiveLow);
    // Turns NoPtt into an empty optional so it can be compared with the parsed pttLine.
    const std::optional<unsigned> pttLine =
        GetParam().pttLine == NoPtt ? std::nullopt : std::optional<unsigned>(GetParam().pttLine);
    EXPECT_EQ(wiring->pttLine, pttLine);
    EXPECT_EQ(wiring->pttActiveLow, GetParam().pttActiveLow);
    EXPECT_EQ(wiring->debounceMicroseconds, GetParam().debounceMicroseconds);
}

// The text is the chip, a colon, the key and input offsets, then options. The chip part is kept as
// written, whatever form it takes. Levels default to active high, ptt-active may come before ptt,
// and of two debounce options the later wins; with none, debounce is 0.
INSTANTIATE_TEST_SUITE_P(
    Options, GpioWiringTest,
    ::testing::Values(
        GpioCase{"ChipNameAndLines", "gpiochip0:17,27", "gpiochip0", 17, 27, false, false, NoPtt, false},
        GpioCase{"DevicePathInputActiveLow", "/dev/gpiochip1:0,1,input-active=low", "/dev/gpiochip1", 0, 1, false,
                 true, NoPtt, false},
        GpioCase{"ChipLabelKeyActiveLow", "pinctrl-bcm2711:4,5,key-active=low,input-active=high", "pinctrl-bcm2711", 4,
                 5, true, false, NoPtt, false},
        GpioCase{"ChipNumberBothActiveLow", "0:27,17,key-active=low,input-active=low", "0", 27, 17, true, true, NoPtt,
                 false},
        GpioCase{"PttActiveHigh", "gpiochip0:17,27,ptt=22", "gpiochip0", 17, 27, false, false, 22, false},
        GpioCase{"PttLevelBeforeItsLine", "gpiochip0:17,27,ptt-active=low,key-active=low,ptt=0", "gpiochip0", 17, 27,
                 true, false, 0, true},
        GpioCase{"PttLevelAsDefault", "gpiochip0:17,27,ptt=22,ptt-active=high,", "gpiochip0", 17, 27, false, false,
                 22, false},
        GpioCase{"Debounce", "gpiochip0:17,27,debounce=2000", "gpiochip0", 17, 27, false, false, NoPtt, false, 2000},
        GpioCase{"DebounceAmongPttOptions", "gpiochip0:17,27,ptt=22,debounce=0,ptt-active=low,debounce=150",
                 "gpiochip0", 17, 27, false, false, 22, true, 150}),
    [](const ::testing::TestParamInfo<GpioCase>& info) { return std::string(info.param.name); });

class RefusedGpioWiring : public ::testing::TestWithParam<RefusedWiring> {};

TEST_P(RefusedGpioWiring, NamesWhatIsWrong)
{
    QString badOption;
    EXPECT_FALSE(readGpioWiring(QString::fromLatin1(GetParam().text), badOption));
    EXPECT_EQ(badOption, QString::fromLatin1(GetParam().badOption));
}

// ptt may be neither the key nor the input offset, and ptt-active needs a ptt option somewhere.
// ptt and debounce take only plain non-negative numbers, with no sign, unit or empty value, and a
// level is only low or high.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedGpioWiring,
    ::testing::Values(
        RefusedWiring{"PttOnTheKeyLine", "gpiochip0:17,27,ptt=17", "option \"ptt=17\" (PTT on the key or input line)"},
        RefusedWiring{"PttOnTheInputLine", "gpiochip0:17,27,ptt=27",
                      "option \"ptt=27\" (PTT on the key or input line)"},
        RefusedWiring{"PttLevelWithoutPtt", "gpiochip0:17,27,ptt-active=low", "ptt-active without ptt=OFFSET"},
        RefusedWiring{"PttNotANumber", "gpiochip0:17,27,ptt=rts", "option \"ptt=rts\""},
        RefusedWiring{"PttNegative", "gpiochip0:17,27,ptt=-1", "option \"ptt=-1\""},
        RefusedWiring{"PttUnknownLevel", "gpiochip0:17,27,ptt=22,ptt-active=sideways",
                      "option \"ptt-active=sideways\""},
        RefusedWiring{"DebounceWithAUnit", "gpiochip0:17,27,debounce=2ms", "option \"debounce=2ms\""},
        RefusedWiring{"DebounceNegative", "gpiochip0:17,27,debounce=-5", "option \"debounce=-5\""},
        RefusedWiring{"DebounceEmpty", "gpiochip0:17,27,debounce=", "option \"debounce=\""}),
    nameOfRefusal);

} // namespace
