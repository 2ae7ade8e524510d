/*
 * Checks that choosing one of three parallel-port bases through PortChoice::Option1_Click sets the
 * data, status and control registers to consecutive addresses. The choice writes nothing to the
 * port unless a key may be down on the old port; in that case it keys the old port up first. A
 * choice whose key-up throws still moves the registers before the error leaves the call.
 * StopIt_Click is used afterwards to show that later port writes follow the new data address.
 */
#include "CoreRig.h"
#include "RaisedError.h"
#include "core/PortChoice.h"
#include "platform/runtime/RunTimeError.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One row per selectable base: index is the argument to Option1_Click, data the data-register
// address it must produce, and name only the generated case suffix.
struct PortCase {
    const char* name;
    int index;
    int data;
};

class PortChoiceTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortChoiceTest, SetsTheThreeRegistersWithoutTouchingThePort)
{
    CoreRig rig;
    PortChoice portChoice{rig.state, rig.port};
    const std::size_t writesBefore = rig.port.writes().size();
    // A running mode is set first, so the asserts below show that Option1_Click changes the
    // registers without checking Mode.
    rig.state.Mode = Modes::TextFile; // the choice is not guarded

    portChoice.Option1_Click(GetParam().index);

    // Status and control follow the data address at +1 and +2, e.g. index 1 gives 632, 633 and
    // 634.
    EXPECT_EQ(rig.state.PortData, GetParam().data);
    EXPECT_EQ(rig.state.PortStatus, GetParam().data + 1);
    EXPECT_EQ(rig.state.PortControl, GetParam().data + 2);
    // Nothing was keyed down on the rig's port, so the choice itself must add no write.
    EXPECT_EQ(rig.port.writes().size(), writesBefore);
    EXPECT_EQ(rig.desktop.beeps, 0);

    // Stop keys up at the current data address, so its last write landing on the chosen data shows
    // that later writes follow PortData.
    rig.stopHandler.StopIt_Click();
    EXPECT_EQ(rig.port.writes().back().address, GetParam().data) << "the next write goes to the new address";
}

// Each data value is the decimal form of the hex in its case name, e.g. 0x378 is 888.
INSTANTIATE_TEST_SUITE_P(ThreeBases, PortChoiceTest,
                         ::testing::Values(PortCase{"Port378h", 0, 888}, PortCase{"Port278h", 1, 632},
                                           PortCase{"Port3BCh", 2, 956}),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

TEST(PortChoice, AChangeWhileTheKeyIsDownKeysTheOldPortUpFirst)
{
    CoreRig rig;
    PortChoice portChoice{rig.state, rig.port};
    rig.port.Out32(888, 1); // a straight key held, or an element being sent
    const std::size_t writesBefore = rig.port.writes().size();

    // Moving from 888 to 632 must add exactly one write, a 0 to the old address 888, and only then
    // change PortData.
    portChoice.Option1_Click(1);

    ASSERT_EQ(rig.port.writes().size(), writesBefore + 1);
    EXPECT_EQ(rig.port.writes().back().address, 888);
    EXPECT_EQ(rig.port.writes().back().value, 0);
    EXPECT_EQ(rig.state.PortData, 632);
}

TEST(PortChoice, ChoosingThePortInUseLeavesTheKeyAsItIs)
{
    CoreRig rig;
    PortChoice portChoice{rig.state, rig.port};
    rig.port.Out32(888, 1);
    const std::size_t writesBefore = rig.port.writes().size();

    // Index 0 gives 888 again, the port just keyed down, so no key-up write is made and the key
    // stays down.
    portChoice.Option1_Click(0);

    EXPECT_EQ(rig.port.writes().size(), writesBefore);
}

// A port whose key-up fails, like an adapter pulled while keying.
class PortThatCannotKeyUp : public PortIo {
public:
    // Out32 and Inp32 do nothing, so keyUpEverywhere is the only call that can fail.
    void Out32(std::int16_t, std::int16_t) override {}
    std::int16_t Inp32(std::int16_t) override { return 0; }
    void keyUpEverywhere() override { throw RunTimeError::withNumber(ErrorNumber::DeviceIoError); }
};

TEST(PortChoice, APortThatCannotKeyUpDoesNotKeepTheUserFromMovingOn)
{
    CoreRig rig;
    PortThatCannotKeyUp port;
    PortChoice portChoice{rig.state, port};

    // The key-up failure leaves Option1_Click as DeviceIoError.
    EXPECT_EQ(raisedErrorNumber([&] { portChoice.Option1_Click(2); }), ErrorNumber::DeviceIoError);

    // The registers already hold the new base, so the choice takes effect even though the key-up
    // threw.
    EXPECT_EQ(rig.state.PortData, 956);
    EXPECT_EQ(rig.state.PortStatus, 957);
}

} // namespace
