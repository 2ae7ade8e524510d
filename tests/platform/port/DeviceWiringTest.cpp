#include "platform/port/GpioWiring.h"
#include "platform/port/SerialWiring.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>

namespace {

struct SerialCase {
    const char* name;
    const char* text;
    const char* devicePath;
    int keyLine;
    int inputLine;
};

void PrintTo(const SerialCase& c, std::ostream* os)
{
    *os << c.text;
}

class SerialWiringTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialWiringTest, ReadsTheDeviceAndItsLines)
{
    QString badOption;
    const std::optional<SerialWiring> wiring = readSerialWiring(QString::fromLatin1(GetParam().text), badOption);
    ASSERT_TRUE(wiring) << badOption.toStdString();
    EXPECT_EQ(wiring->devicePath, QString::fromLatin1(GetParam().devicePath));
    EXPECT_EQ(wiring->keyLine, GetParam().keyLine);
    EXPECT_EQ(wiring->inputLine, GetParam().inputLine);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SerialWiringTest,
    ::testing::Values(SerialCase{"DefaultLines", "/dev/ttyUSB0", "/dev/ttyUSB0", TIOCM_DTR, TIOCM_CTS},
                      SerialCase{"KeyOnRts", "/dev/ttyUSB1,key=rts", "/dev/ttyUSB1", TIOCM_RTS, TIOCM_CTS},
                      SerialCase{"InputOnDsr", "/dev/ttyACM0,input=dsr", "/dev/ttyACM0", TIOCM_DTR, TIOCM_DSR},
                      SerialCase{"LinesInCapitals", "/dev/ttyS0,input=DCD,key=RTS", "/dev/ttyS0", TIOCM_RTS, TIOCM_CAR},
                      SerialCase{"LastOptionWinsAndTrailingComma", "/dev/ttyUSB0,key=rts,key=dtr,", "/dev/ttyUSB0",
                                 TIOCM_DTR, TIOCM_CTS}),
    [](const ::testing::TestParamInfo<SerialCase>& info) { return std::string(info.param.name); });

struct GpioCase {
    const char* name;
    const char* text;
    const char* chip;
    unsigned keyLine;
    unsigned inputLine;
    bool keyActiveLow;
    bool inputActiveLow;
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
}

INSTANTIATE_TEST_SUITE_P(
    Options, GpioWiringTest,
    ::testing::Values(
        GpioCase{"ChipNameAndLines", "gpiochip0:17,27", "gpiochip0", 17, 27, false, false},
        GpioCase{"DevicePathInputActiveLow", "/dev/gpiochip1:0,1,input-active=low", "/dev/gpiochip1", 0, 1, false,
                 true},
        GpioCase{"ChipLabelKeyActiveLow", "pinctrl-bcm2711:4,5,key-active=low,input-active=high", "pinctrl-bcm2711", 4,
                 5, true, false},
        GpioCase{"ChipNumberBothActiveLow", "0:27,17,key-active=low,input-active=low", "0", 27, 17, true, true}),
    [](const ::testing::TestParamInfo<GpioCase>& info) { return std::string(info.param.name); });

} // namespace
