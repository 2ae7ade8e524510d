#include "TestSystem.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

struct PortCase {
    int index;
    int data;
};

class PortChoiceTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortChoiceTest, SetsTheThreeRegistersWithoutTouchingThePort)
{
    TestSystem t;
    const std::size_t writesBefore = t.port.writes().size();
    t.state().Mode = Modes::TextFile; // the choice is not guarded

    t.controls().Option1[static_cast<std::size_t>(GetParam().index)]->click();

    EXPECT_EQ(t.state().PortData, GetParam().data);
    EXPECT_EQ(t.state().PortStatus, GetParam().data + 1);
    EXPECT_EQ(t.state().PortControl, GetParam().data + 2);
    EXPECT_EQ(t.port.writes().size(), writesBefore);
    EXPECT_EQ(t.desktop.beeps, 0);

    t.controls().StopIt->click();
    EXPECT_EQ(t.port.writes().back().address, GetParam().data) << "the next write goes to the new address";
}

INSTANTIATE_TEST_SUITE_P(ThreeBases, PortChoiceTest,
                         ::testing::Values(PortCase{0, 888}, PortCase{1, 632}, PortCase{2, 956}));

} // namespace
