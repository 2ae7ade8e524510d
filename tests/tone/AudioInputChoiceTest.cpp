/*
 * Checks how an audio input choice is read from text. Accepted texts give a device, a file and a
 * pitch. Refused ones give nothing and a reason starting with "VELKOR_INPUT ". An empty text or
 * "port" gives nothing and no reason.
 */
#include "tone/AudioInputChoice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Understood {
    const char* name;
    const char* text;
    const char* device;
    const char* file;
    std::optional<double> pitchHz;
};

class AudioInputUnderstood : public ::testing::TestWithParam<Understood> {};

TEST_P(AudioInputUnderstood, GivesTheDeviceFileAndPitch)
{
    const Understood& expected = GetParam();
    QString whyNot;

    const std::optional<AudioInputChoice> choice = readAudioInputChoice(QString::fromUtf8(expected.text), whyNot);

    // The reason is shown if an accepted text gets refused.
    ASSERT_TRUE(choice) << whyNot.toStdString();
    EXPECT_EQ(choice->device.toStdString(), expected.device);
    EXPECT_EQ(choice->file.toStdString(), expected.file);
    // No pitch (nullopt) is expected for the plain text and for pitch=auto.
    EXPECT_EQ(choice->pitchHz, expected.pitchHz);
}

// The cases expect a device value to keep its own comma, a file to keep its blanks and commas, and
// a repeated pitch to keep the last one: 200 then 1500 gives 1500.
INSTANTIATE_TEST_SUITE_P(
    Choices, AudioInputUnderstood,
    ::testing::Values(Understood{"Default", "audio", "default", "", std::nullopt},
                      Understood{"DeviceAndPitch", "audio:device=hw:1,pitch=700", "hw:1", "", 700.0},
                      Understood{"DeviceWithAComma", "audio:device=plughw:1,0,pitch=auto", "plughw:1,0", "",
                                 std::nullopt},
                      Understood{"FileWithBlanksAndCommas", "audio:file=/tmp/rx 1, noisy.wav,pitch=650", "default",
                                 "/tmp/rx 1, noisy.wav", 650.0},
                      Understood{"LowestAndHighestPitch", "audio:pitch=200,pitch=1500", "default", "", 1500.0}),
    [](const ::testing::TestParamInfo<Understood>& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    const char* text;
};

class AudioInputRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(AudioInputRefused, SaysWhyAndGivesNothing)
{
    QString whyNot;

    EXPECT_FALSE(readAudioInputChoice(QString::fromLatin1(GetParam().text), whyNot));
    EXPECT_TRUE(whyNot.startsWith(QLatin1String("VELKOR_INPUT "))) << whyNot.toStdString();
}

// The refusals cover a misspelling, a missing colon, a pitch of 150, a non-number, an unknown
// option, an empty option, an empty file, and a device given together with a file.
INSTANTIATE_TEST_SUITE_P(Choices, AudioInputRefused,
                         ::testing::Values(Refused{"Misspelt", "audoi"}, Refused{"NoColon", "audiodevice=hw:1"},
                                           Refused{"PitchTooLow", "audio:pitch=150"},
                                           Refused{"PitchNotANumber", "audio:pitch=high"},
                                           Refused{"UnknownOption", "audio:volume=3"},
                                           Refused{"EmptyOption", "audio:"}, Refused{"EmptyFile", "audio:file="},
                                           Refused{"DeviceAndFile", "audio:device=hw:1,file=rx.wav"}),
                         [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(AudioInputChoice, NoneForThePortsOwnLine)
{
    // Neither text names audio, so neither is an error: the result is no choice and an empty
    // reason.
    for (const char* text : {"", "port"}) {
        QString whyNot;
        EXPECT_FALSE(readAudioInputChoice(QString::fromLatin1(text), whyNot));
        EXPECT_TRUE(whyNot.isEmpty()) << text;
    }
}

} // namespace
