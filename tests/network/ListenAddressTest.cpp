#include "network/ListenAddress.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QString text;
    // The port is only read when the address is set; a refused case leaves it at 0.
    QString address; // empty: refused
    quint16 port = 0;
};

class ParseListenAddress : public ::testing::TestWithParam<Case> {};

TEST_P(ParseListenAddress, ReadsAddressAndPortOrSaysWhyNot)
{
    const Case& c = GetParam();
    const ListenChoice choice = parseListenAddress(c.text);
    // A refusal must both leave the address unset and give a reason, so no text is ever refused
    // without one.
    if (c.address.isEmpty()) {
        EXPECT_FALSE(choice.address);
        EXPECT_FALSE(choice.whyNot.isEmpty());
        return;
    }
    // ASSERT ends the test here, so the dereferences below never touch an empty optional; the
    // refusal reason is printed when parsing fails.
    ASSERT_TRUE(choice.address) << choice.whyNot.toStdString();
    // Compared as QHostAddress values rather than as text.
    EXPECT_EQ(choice.address->address, QHostAddress(c.address));
    EXPECT_EQ(choice.address->port, c.port);
}

// The port cases bound the accepted range: "0" and "65536" are refused, "65535" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseListenAddress,
    ::testing::Values(Case{"PortAloneIsOnThisMachineOnly", "6789", "127.0.0.1", 6789},
                      Case{"AddressAndPort", "192.168.1.5:7000", "192.168.1.5", 7000},
                      Case{"AnyAddress", "0.0.0.0:6789", "0.0.0.0", 6789},
                      Case{"BracketedIpv6", "[::1]:6789", "::1", 6789},
                      Case{"HighestPort", "65535", "127.0.0.1", 65535},
                      Case{"PortZero", "0", ""},
                      Case{"PortTooLarge", "65536", ""},
                      Case{"PortNotANumber", "keyer", ""},
                      Case{"PortMissing", "127.0.0.1:", ""},
                      Case{"SignedPort", "+6789", ""},
                      Case{"HostNameIsNotAnAddress", "keyer.example:6789", ""},
                      Case{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ChooseListenAddress, TheOptionWinsOverTheEnvironmentWhicheverWayItIsWritten)
{
    const QString program = QStringLiteral("velkor");
    // The option wins over the environment's 7002 whether its value is a separate argument or
    // joined with '='. Only when the option is absent does 7002 come through.
    EXPECT_EQ(chooseListenAddress({program, "--listen", "7001"}, "7002").address->port, 7001);
    EXPECT_EQ(chooseListenAddress({program, "--listen=7003"}, "7002").address->port, 7003);
    EXPECT_EQ(chooseListenAddress({program}, "7002").address->port, 7002);
}

TEST(ChooseListenAddress, NothingAsksForNoListenerAndAnOptionWithoutValueIsRefused)
{
    // No option and a null environment value mean no listener was asked for: no address and an
    // empty reason, which is not an error.
    const ListenChoice none = chooseListenAddress({"velkor"}, QString());
    EXPECT_FALSE(none.address);
    EXPECT_TRUE(none.whyNot.isEmpty());
    // An option without its value is refused, even though the environment holds a usable port.
    const ListenChoice missing = chooseListenAddress({"velkor", "--listen"}, "7002");
    EXPECT_FALSE(missing.address);
    EXPECT_FALSE(missing.whyNot.isEmpty());
}

} // namespace

namespace {

struct ExposureCase {
    const char* name;
    const char* text;
    bool warned;
};

class ListenExposure : public ::testing::TestWithParam<ExposureCase> {};

TEST_P(ListenExposure, WarnsWhenOthersThanThisMachineCanKey)
{
    const ListenChoice choice = parseListenAddress(QString::fromLatin1(GetParam().text));
    ASSERT_TRUE(choice.address.has_value()) << choice.whyNot.toStdString();
    const QString warning = exposureWarning(*choice.address);
    EXPECT_EQ(!warning.isEmpty(), GetParam().warned) << warning.toStdString();
    if (GetParam().warned) {
        EXPECT_TRUE(warning.contains("anyone")) << warning.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, ListenExposure,
                         ::testing::Values(ExposureCase{"PortOnly", "6789", false},
                                           ExposureCase{"Loopback", "127.0.0.1:6789", false},
                                           ExposureCase{"LoopbackSix", "[::1]:6789", false},
                                           ExposureCase{"EveryInterface", "0.0.0.0:6789", true},
                                           ExposureCase{"EveryInterfaceShorthand", "0:6789", true},
                                           ExposureCase{"EveryInterfaceSix", "[::]:6789", true},
                                           ExposureCase{"LanAddress", "192.168.1.5:6789", true}),
                         [](const ::testing::TestParamInfo<ExposureCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
