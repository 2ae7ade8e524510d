/*
 * Checks how readerTimingFor picks the reader's timing rule from a setting text and from whether
 * the input is audio. An empty text takes the input's default: shortest-mark for the port's key
 * line, sequence for audio. When the text cannot be followed, the default stays, and whyNot gets a
 * note saying why.
 */
#include "reader/TimingChoice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Choice {
    const char* name;
    const char* text;
    bool audioInput;
    ReaderTiming timing;
    // The words the note to the user holds; empty when the choice is taken as asked.
    const char* note;
};

class TimingChoice : public ::testing::TestWithParam<Choice> {};

// An empty note matches the empty whyNot, and any string contains the empty string, so the second
// check only bites when a note is expected.
TEST_P(TimingChoice, FollowsTheInputUnlessToldOtherwise)
{
    const Choice& choice = GetParam();
    QString whyNot;

    EXPECT_EQ(readerTimingFor(QString::fromLatin1(choice.text), choice.audioInput, whyNot), choice.timing);
    EXPECT_EQ(whyNot.isEmpty(), *choice.note == '\0') << whyNot.toStdString();
    EXPECT_TRUE(whyNot.contains(QLatin1String(choice.note))) << whyNot.toStdString();
}

// "Tolerant" with a capital is not understood, so the text is matched case by case, and audio
// keeps sequence. "sequence" on a key line falls back to shortest-mark with a note.
INSTANTIATE_TEST_SUITE_P(
    Choices, TimingChoice,
    ::testing::Values(Choice{"KeyLine", "", false, ReaderTiming::ShortestMark, ""},
                      Choice{"Audio", "", true, ReaderTiming::Sequence, ""},
                      Choice{"SequenceAudio", "sequence", true, ReaderTiming::Sequence, ""},
                      Choice{"TolerantKeyLine", "tolerant", false, ReaderTiming::Tolerant, ""},
                      Choice{"TolerantAudio", "tolerant", true, ReaderTiming::Tolerant, ""},
                      Choice{"ShortestMarkAudio", "shortest-mark", true, ReaderTiming::ShortestMark, ""},
                      // A key line has no audio to decode: it keeps its rule and says so.
                      Choice{"SequenceKeyLineKeepsItsRule", "sequence", false, ReaderTiming::ShortestMark,
                             "decodes audio only; the port's input line is read with shortest-mark"},
                      Choice{"UnknownKeepsTheKeyLinesRule", "fuzzy", false, ReaderTiming::ShortestMark,
                             "VELKOR_READER fuzzy is not understood; use sequence, tolerant or shortest-mark"},
                      Choice{"UnknownKeepsAudiosSequence", "Tolerant", true, ReaderTiming::Sequence, "not understood"}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

} // namespace
