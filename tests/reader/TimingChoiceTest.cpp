#include "reader/TimingChoice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Choice {
    const char* name;
    const char* text;
    bool audioInput;
    bool tolerant;
    bool understood;
};

class TimingChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(TimingChoice, FollowsTheInputUnlessToldOtherwise)
{
    const Choice& choice = GetParam();
    QString whyNot;

    EXPECT_EQ(readsTolerantly(QString::fromLatin1(choice.text), choice.audioInput, whyNot), choice.tolerant);
    EXPECT_EQ(whyNot.isEmpty(), choice.understood) << whyNot.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TimingChoice,
    ::testing::Values(Choice{"KeyLine", "", false, false, true}, Choice{"Audio", "", true, true, true},
                      Choice{"TolerantKeyLine", "tolerant", false, true, true},
                      Choice{"ShortestMarkAudio", "shortest-mark", true, false, true},
                      Choice{"UnknownKeepsTheKeyLinesRule", "fuzzy", false, false, false},
                      Choice{"UnknownKeepsAudioTolerant", "Tolerant", true, true, false}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

} // namespace
