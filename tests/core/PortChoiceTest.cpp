#include "CoreRig.h"
#include "core/PortChoice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct PortCase {
    const char* name;
    int index;
    int data;
};

class PortChoiceTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortChoiceTest, SetsTheThreeRegistersWithoutTouchingThePort)
{
    CoreRig rig;
    PortChoice portChoice{rig.state};
    const std::size_t writesBefore = rig.port.writes().size();
    rig.state.Mode = Modes::TextFile; // the choice is not guarded

    portChoice.Option1_Click(GetParam().index);

    EXPECT_EQ(rig.state.PortData, GetParam().data);
    EXPECT_EQ(rig.state.PortStatus, GetParam().data + 1);
    EXPECT_EQ(rig.state.PortControl, GetParam().data + 2);
    EXPECT_EQ(rig.port.writes().size(), writesBefore);
    EXPECT_EQ(rig.desktop.beeps, 0);

    rig.stopHandler.StopIt_Click();
    EXPECT_EQ(rig.port.writes().back().address, GetParam().data) << "the next write goes to the new address";
}

INSTANTIATE_TEST_SUITE_P(ThreeBases, PortChoiceTest,
                         ::testing::Values(PortCase{"Port378h", 0, 888}, PortCase{"Port278h", 1, 632},
                                           PortCase{"Port3BCh", 2, 956}),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

} // namespace
