/*
 * Exercises the audio input window: its own resizable top-level frame, the three labels that
 * report tone, signal and noise, and the waterfall view inside it. The fixture shows the window
 * and waits until it is exposed, so the sizes, grabs and clicks act on a real on-screen widget.
 * addSpectrum feeds one row of decibel levels together with a frequency span, an optional pitch
 * and the two levels. The labels and the view's tone marker follow the latest call. The view's
 * pitchChosen signal is relayed by the window.
 */
#include "windows/WaterfallWindow.h"

#include "widgets/WaterfallView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Negative infinity stands for no measured level; the labels must show "none" for it rather than a
// number.
constexpr double Silence = -std::numeric_limits<double>::infinity();

class WaterfallWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // An assert in SetUp skips the test body, so no test runs against a window that was never
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    WaterfallWindow window;
};

TEST_F(WaterfallWindowTest, IsASmallResizableWindowOfItsOwnWhoseWaterfallStretches)
{
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velkor audio input"));
    EXPECT_EQ(window.size(), QSize(420, 260));

    const QSize small = window.view().size();
    window.resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(800, 500));
    // The window grew by 380 by 240; the view must take all but 30 and 40 pixels of that.
    EXPECT_GT(window.view().width(), small.width() + 350);
    EXPECT_GT(window.view().height(), small.height() + 200);
}

TEST_F(WaterfallWindowTest, StartsSearchingWithNoLevels)
{
    EXPECT_EQ(window.toneLabel().text(), QStringLiteral("Tone: searching"));
    EXPECT_EQ(window.signalLabel().text(), QStringLiteral("Signal: none"));
    EXPECT_EQ(window.noiseLabel().text(), QStringLiteral("Noise: none"));
}

struct FiguresCase {
    const char* name;
    std::optional<double> pitchHz;
    double signalDecibels;
    double noiseDecibels;
    const char* tone;
    const char* signal;
    const char* noise;
};

// Makes gtest print the case's name instead of a byte dump of the struct.
void PrintTo(const FiguresCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaterfallWindowFigures : public WaterfallWindowTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(WaterfallWindowFigures, LabelsReadTheFiguresGiven)
{
    const FiguresCase& c = GetParam();
    // An earlier spectrum with a tone at 1234 Hz proves the second call replaces old figures; for
    // example, the "searching" case must fall back to searching.
    window.addSpectrum(std::vector<float>(110, -60.0f), 200, 1500, 1234.0, -5, -60);
    window.addSpectrum(std::vector<float>(110, -60.0f), 200, 1500, c.pitchHz, c.signalDecibels, c.noiseDecibels);
    EXPECT_EQ(window.toneLabel().text(), QString::fromUtf8(c.tone));
    EXPECT_EQ(window.signalLabel().text(), QString::fromUtf8(c.signal));
    EXPECT_EQ(window.noiseLabel().text(), QString::fromUtf8(c.noise));
}

// Rounding is to the nearest whole, with halves away from zero: 700.5 gives 701, -52.5 gives -53.
// 0.4 and -0.4 both give 0 without a sign. A pitch of 1800 Hz is still reported although it lies
// above the 1500 Hz span.
INSTANTIATE_TEST_SUITE_P(
    Figures, WaterfallWindowFigures,
    ::testing::Values(
        FiguresCase{"typical", 650.4, -18.3, -52.0, "Tone 650 Hz", "Signal -18 dB", "Noise -52 dB"},
        FiguresCase{"searching", std::nullopt, -40.0, -41.0, "Tone: searching", "Signal -40 dB", "Noise -41 dB"},
        FiguresCase{"roundedNearZero", 1199.6, 0.4, -0.4, "Tone 1200 Hz", "Signal 0 dB", "Noise 0 dB"},
        FiguresCase{"halves", 700.5, -17.5, -52.5, "Tone 701 Hz", "Signal -18 dB", "Noise -53 dB"},
        FiguresCase{"silence", std::nullopt, Silence, Silence, "Tone: searching", "Signal: none", "Noise: none"},
        FiguresCase{"toneOutsideTheView", 1800.0, -10.0, -70.0, "Tone 1800 Hz", "Signal -10 dB", "Noise -70 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

// The spectrum reaches the waterfall, and the pitch its marker: clicking the marker's column
// chooses the pitch back, through the window.
TEST_F(WaterfallWindowTest, ShowsTheSpectrumWithTheToneMarkedAndPassesClicksOn)
{
    WaterfallView& view = window.view();
    std::vector<float> decibels(131, -60.0f);
    decibels[45] = -20.0f;
    window.addSpectrum(decibels, 200, 1500, 650.0, -20, -60);

    // RGB32 makes pixel values directly comparable with the view's colour constants.
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = view.waterfallArea();
    int markerColumn = -1;
    for (int x = 0; x < area.width(); ++x) {
        // Each column of the newest row must have a level painted, not the empty colour.
        EXPECT_NE(image.pixel(x, area.top()), WaterfallView::NoLevelColour) << "column " << x;
        if (image.pixel(x, area.top() + 1) == WaterfallView::MarkerColour)
            markerColumn = x;
    }
    ASSERT_GE(markerColumn, 0);

    QSignalSpy fromView(&view, &WaterfallView::pitchChosen);
    QSignalSpy fromWindow(&window, &WaterfallWindow::pitchChosen);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(markerColumn, area.center().y()));
    ASSERT_EQ(fromWindow.count(), 1);
    ASSERT_EQ(fromView.count(), 1);
    EXPECT_EQ(fromWindow.front().front().toDouble(), fromView.front().front().toDouble());
    // 1300 Hz is the 200 to 1500 Hz span, so the tolerance is one column's worth of pitch.
    EXPECT_NEAR(fromWindow.front().front().toDouble(), 650.0, 1300.0 / area.width());
}

} // namespace
