#include "KeyedTone.h"
#include "ScriptedSamples.h"
#include "TestSystem.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"
#include "platform/port/common/PortTime.h"
#include "tone/AudioListener.h"
#include "widgets/WaterfallView.h"
#include "windows/WaterfallWindow.h"

#include <QLabel>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 8000;

// Slow dahs at the pitch, long enough for the tone to be found.
std::vector<float> dahs(double pitchHz)
{
    KeyedToneOptions options;
    options.sampleRate = Rate;
    options.pitchHz = pitchHz;
    options.wordsPerMinute = 5;
    return keyedTone(QStringLiteral("tttttt"), options).samples;
}

// The listener's audio, which the test gives more of as it goes.
struct GivenAudio {
    ScriptedSamples* source = nullptr;
    AudioListener::SourceOpener opener()
    {
        return [this] {
            auto opened = std::make_unique<ScriptedSamples>(Rate, dahs(700), steadyNanoseconds());
            source = opened.get();
            return opened;
        };
    }
};

// The whole program with its input heard in the audio the test gives, and its waterfall.
class AudioInputWiring : public ::testing::Test {
protected:
    bool toneShownAt700Hz()
    {
        return QTest::qWaitFor([this] { return waterfall.toneLabel().text() == QStringLiteral("Tone 700 Hz"); }, 10000);
    }

    NormalPriority priority;
    GivenAudio audio;
    AudioListener listener{audio.opener(), std::nullopt, priority};
    TestSystem test{listener};
    WaterfallWindow& waterfall = *test.system.waterfallWindow();
};

TEST_F(AudioInputWiring, TheWaterfallShowsTheToneHeard)
{
    EXPECT_TRUE(waterfall.isVisible());

    listener.listen();

    EXPECT_TRUE(toneShownAt700Hz()) << waterfall.toneLabel().text().toStdString();
}

TEST_F(AudioInputWiring, AClickOnTheWaterfallSetsThePitchListenedAt)
{
    listener.listen();
    ASSERT_TRUE(toneShownAt700Hz()) << waterfall.toneLabel().text().toStdString();

    // 900 Hz lies 700/1300 of the way across the 200-1500 Hz view.
    WaterfallView& view = waterfall.view();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() * 700 / 1300, view.height() - 5));
    audio.source->give(dahs(700));

    const auto pitchShown = [this] { return waterfall.toneLabel().text().mid(5).chopped(3).toDouble(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(pitchShown() - 900) < 15; }, 10000))
        << waterfall.toneLabel().text().toStdString();
}

// The file or device is opened as reading starts; when it cannot be, the error window names it
// and no recording is left behind.
TEST(AudioInputFailure, AudioThatCannotBeOpenedIsReportedWhenReadingStartsAndRecordsNothing)
{
    NormalPriority priority;
    const RunTimeError missing(ErrorNumber::FileNotFound, QStringLiteral("WAV file '/tmp/none/rx.wav': File not found"));
    AudioListener listener([missing]() -> std::unique_ptr<SampleSource> { throw missing; }, std::nullopt, priority);
    TestSystem test(listener);
    const std::size_t filesBefore = test.files.files.size();

    test.controls().ReadMorse->click();

    EXPECT_TRUE(test.system.errorWindow().isVisible());
    EXPECT_EQ(test.system.errorWindow().controls().Label3->text(), QStringLiteral("Error number 53"));
    EXPECT_TRUE(test.system.errorWindow().controls().Label2->text().contains(QLatin1String("/tmp/none/rx.wav")))
        << test.system.errorWindow().controls().Label2->text().toStdString();
    EXPECT_EQ(test.state().Mode, Modes::Idle);
    EXPECT_EQ(test.files.files.size(), filesBefore);
}

TEST_F(AudioInputWiring, AClosedWaterfallComesBackWhenReadingStarts)
{
    waterfall.close();
    ASSERT_FALSE(waterfall.isVisible());

    test.controls().ReadMorse->click();

    EXPECT_TRUE(waterfall.isVisible());
    EXPECT_EQ(test.state().Mode, Modes::Reading);
    test.controls().StopIt->click();
}

TEST(PortInput, HasNoWaterfall)
{
    TestSystem test;

    EXPECT_FALSE(test.system.waterfallWindow());
}

} // namespace
