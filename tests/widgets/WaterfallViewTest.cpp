/*
 * Drives a shown WaterfallView through addLine and setPitch, then reads its grabbed pixels back to
 * check the frequency scale's ticks, the newest line at the top of waterfallArea, the colour range
 * set by the noise level, and the pitch marker. A left click's pitchChosen frequency serves as the
 * scale's frequency at a column, so position and frequency are checked against each other. Every
 * newestColour call adds a flat line and reads the middle of row 0, which also scrolls every
 * earlier line down one row; the tests count on that.
 */
#include "widgets/WaterfallView.h"

#include <QScreen>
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

constexpr double SpanHz = WaterfallView::HighestHz - WaterfallView::LowestHz;
constexpr double NoiseDecibels = -50;
// Minus infinity decibels is the level of zero power.
constexpr float Silence = -std::numeric_limits<float>::infinity();

class WaterfallViewTest : public ::testing::Test {
protected:
    // Each test starts with the view shown and exposed at 420 by 200, so grabs and clicks work on
    // real geometry.
    void SetUp() override { showAt(420, 200); }

    void showAt(int width, int height)
    {
        view.resize(width, height);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Converting to RGB32 lets pixels compare equal to the view's QRgb colour constants whatever
    // format the grab gives.
    QImage shown() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A pixel of the waterfall, row 0 being the newest line.
    static QRgb at(const QImage& image, const QRect& area, int column, int row)
    {
        return image.pixel(area.left() + column, area.top() + row);
    }

    QRgb newestColour(float decibels, double noiseDecibels = NoiseDecibels)
    {
        // 131 equal bins spread over exactly the view's range make the whole line one colour, so
        // the middle column stands for every column.
        view.addLine(std::vector<float>(131, decibels), WaterfallView::LowestHz, WaterfallView::HighestHz,
                     noiseDecibels);
        return at(shown(), view.waterfallArea(), view.width() / 2, 0);
    }

    std::optional<double> clickedHz(int column, Qt::MouseButton button = Qt::LeftButton)
    {
        // The spy exists before the click, so it counts only this click's signals; anything other
        // than exactly one emission counts as no pitch chosen.
        QSignalSpy chosen(&view, &WaterfallView::pitchChosen);
        // The column is an x coordinate in the view, clicked at the waterfall's vertical middle.
        QTest::mouseClick(&view, button, {}, QPoint(column, view.waterfallArea().center().y()));
        if (chosen.count() != 1)
            return std::nullopt;
        return chosen.front().front().toDouble();
    }

    // The columns of the frequency scale's ticks, read off its bottom row.
    std::vector<int> tickColumns()
    {
        const QImage image = shown();
        std::vector<int> columns;
        // The row just above waterfallArea is the scale's bottom row; its pixels in ScaleInkColour
        // are ticks.
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, view.waterfallArea().top() - 1) == WaterfallView::ScaleInkColour)
                columns.push_back(x);
        return columns;
    }

    // The marker's columns down the waterfall's middle, or along the scale's bottom row (row -1).
    std::vector<int> markerColumns(std::optional<int> row = std::nullopt)
    {
        const QImage image = shown();
        const QRect area = view.waterfallArea();
        std::vector<int> columns;
        // Columns count from the area's left edge; a row of -1 reads area.top() - 1, the scale's
        // bottom row.
        for (int x = 0; x < area.width(); ++x)
            if (at(image, area, x, row.value_or(area.height() / 2)) == WaterfallView::MarkerColour)
                columns.push_back(x);
        return columns;
    }

    // Hertz per column; with the 200 to 1500 Hz the ticks show and 420 columns, 1300 / 420 is
    // about 3.1 Hz. The 1e-9 in halfColumnHz lets a frequency exactly half a column away still
    // pass.
    double columnHz() const { return SpanHz / view.width(); }
    // How far a column's frequency lies at most from any it covers.
    double halfColumnHz() const { return columnHz() / 2 + 1e-9; }

    WaterfallView view;
};

int brightness(QRgb colour)
{
    return qGray(colour);
}

TEST_F(WaterfallViewTest, AClickGivesTheFrequencyTheScaleShowsThere)
{
    // Widths of 420, 1000 and 161 check that the first and last ticks land on the edge columns and
    // that clicks agree with the ticks, including when the span does not divide evenly into
    // columns.
    for (const int width : {420, 1000, 161}) {
        SCOPED_TRACE(width);
        showAt(width, 200);
        const std::vector<int> ticks = tickColumns();
        ASSERT_EQ(ticks.size(), 14u) << "a tick every 100 Hz from 200 to 1500 Hz";
        EXPECT_EQ(ticks.front(), 0);
        EXPECT_EQ(ticks.back(), width - 1);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::optional<double> hz = clickedHz(ticks[i]);
            ASSERT_TRUE(hz);
            EXPECT_NEAR(*hz, 200.0 + 100.0 * double(i), halfColumnHz()) << "tick at column " << ticks[i];
        }
    }
}

TEST_F(WaterfallViewTest, OnlyTheLeftButtonChoosesAPitch)
{
    EXPECT_FALSE(clickedHz(100, Qt::RightButton));
    EXPECT_FALSE(clickedHz(100, Qt::MiddleButton));
    EXPECT_TRUE(clickedHz(100, Qt::LeftButton));
}

TEST_F(WaterfallViewTest, ANewLineAppearsAtTheTopAndOlderLinesMoveDownByOne)
{
    // The three lines are added oldest first, so rows 0 to 2 read middling, weak and strong; row 3
    // and the bottom row have never had a line and show NoLevelColour.
    const QRgb strong = newestColour(NoiseDecibels + 40);
    const QRgb weak = newestColour(NoiseDecibels);
    const QRgb middling = newestColour(NoiseDecibels + 20);
    ASSERT_NE(strong, weak);
    ASSERT_NE(weak, middling);

    const QImage image = shown();
    const QRect area = view.waterfallArea();
    const std::vector<QRgb> rowsExpected{middling, weak, strong, WaterfallView::NoLevelColour};
    for (int row = 0; row < int(rowsExpected.size()); ++row)
        for (const int column : {0, area.width() / 3, area.width() - 1})
            EXPECT_EQ(at(image, area, column, row), rowsExpected[std::size_t(row)])
                << "row " << row << " column " << column;
    EXPECT_EQ(at(image, area, 0, area.height() - 1), WaterfallView::NoLevelColour);
}

TEST_F(WaterfallViewTest, LinesScrollOffTheBottom)
{
    const QRgb first = newestColour(NoiseDecibels + 40);
    // With an area h rows high, the first line plus h - 1 more puts the first on row h - 1, the
    // bottom; one line more pushes it off.
    for (int line = 1; line < view.waterfallArea().height(); ++line)
        newestColour(NoiseDecibels);
    const QRect area = view.waterfallArea();
    EXPECT_EQ(at(shown(), area, 10, area.height() - 1), first);
    newestColour(NoiseDecibels);
    EXPECT_NE(at(shown(), area, 10, area.height() - 1), first);
}

TEST_F(WaterfallViewTest, ColoursRunFromDarkBlueAtTheNoiseToBrightAtFortyDecibelsAbove)
{
    // 10 dB below the noise is already the floor, so 30 dB below shows the same colour.
    const QRgb floor = newestColour(NoiseDecibels - 10);
    EXPECT_EQ(newestColour(NoiseDecibels - 30), floor) << "below the range shows as its floor";
    EXPECT_GT(qBlue(floor), qRed(floor));
    EXPECT_GT(qBlue(floor), qGreen(floor));
    EXPECT_LT(brightness(floor), 40);

    const QRgb top = newestColour(NoiseDecibels + 40);
    EXPECT_EQ(newestColour(NoiseDecibels + 70), top) << "above the range shows as its top";
    EXPECT_GT(qRed(top), 200);
    EXPECT_GT(qGreen(top), 200);

    int dimmer = brightness(floor);
    // Each step must be strictly brighter than the one before, from -5 dB (already above the -10
    // dB floor) to 35 dB, so the ramp has no flat stretch up to the top at 40 dB.
    for (const double above : {-5.0, 0.0, 10.0, 20.0, 30.0, 35.0}) {
        const int shade = brightness(newestColour(float(NoiseDecibels + above)));
        EXPECT_GT(shade, dimmer) << above << " dB above the noise";
        dimmer = shade;
    }
    EXPECT_GT(brightness(top), dimmer);
}

TEST_F(WaterfallViewTest, TheColourRangeFollowsTheNoise)
{
    // Only the level above the noise sets the colour: -65 dB over a noise of -90 dB must look like
    // -5 dB over -30 dB, both 25 dB above.
    for (const double above : {-10.0, 5.0, 25.0, 40.0}) {
        SCOPED_TRACE(above);
        const QRgb quiet = newestColour(float(-90 + above), -90);
        EXPECT_EQ(newestColour(float(-30 + above), -30), quiet);
    }
}

TEST_F(WaterfallViewTest, SilenceAndMissingFiguresShowAsTheFloor)
{
    const QRgb floor = newestColour(NoiseDecibels - 10);
    // A level of minus infinity or NaN, or a NaN noise, shows the floor, while a finite level over
    // a noise of minus infinity shows the top colour.
    EXPECT_EQ(newestColour(Silence), floor);
    EXPECT_EQ(newestColour(Silence, Silence), floor);
    EXPECT_EQ(newestColour(std::nanf(""), NoiseDecibels), floor);
    EXPECT_EQ(newestColour(-20, std::nan("")), floor);
    EXPECT_EQ(newestColour(-20, Silence), newestColour(NoiseDecibels + 40)) << "any sound in silence is strong";
}

// A spectrum of bins spread evenly from lowHz to highHz with both ends included, holding a tone in
// bin toneBin, shown at width columns.
struct ToneCase {
    const char* name;
    std::size_t bins;
    double lowHz;
    double highHz;
    std::size_t toneBin;
    int width;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ToneCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaterfallViewTone : public WaterfallViewTest, public ::testing::WithParamInterface<ToneCase> {};

// A tone in one bin shows at its frequency however the bins fall on the columns, and columns
// the spectrum does not reach show no level.
TEST_P(WaterfallViewTone, ShowsAtItsFrequency)
{
    const ToneCase& c = GetParam();
    showAt(c.width, 150);
    std::vector<float> decibels(c.bins, float(NoiseDecibels));
    decibels[c.toneBin] = float(NoiseDecibels + 40);
    // This reference colour is read before the tone line is added, so the tone line ends up
    // newest, on row 0.
    const QRgb strong = newestColour(NoiseDecibels + 40);
    view.addLine(decibels, c.lowHz, c.highHz, NoiseDecibels);

    // Both ends are bins, so the step divides by bins - 1: detectorBins gives 1300 / 109, about
    // 11.93 Hz, which puts bin 38 near 653 Hz.
    const double stepHz = (c.highHz - c.lowHz) / double(c.bins - 1);
    const double toneHz = c.lowHz + stepHz * double(c.toneBin);
    const QImage image = shown();
    const QRect area = view.waterfallArea();
    int strongColumns = 0;
    for (int column = 0; column < area.width(); ++column) {
        const QRgb colour = at(image, area, column, 0);
        // Clicking each column gives the frequency the scale assigns to it.
        const double hz = *clickedHz(column);
        // A column may show the tone up to half a bin plus one column away from the tone's
        // frequency.
        const double reach = stepHz / 2 + columnHz();
        if (colour == strong) {
            ++strongColumns;
            EXPECT_NEAR(hz, toneHz, reach) << "column " << column;
        }
        // Columns clearly beyond either end of the spectrum show no level, and columns clearly
        // inside show some level; columns within reach of an end may show either.
        if (hz < c.lowHz - reach || hz > c.highHz + reach) {
            EXPECT_EQ(colour, WaterfallView::NoLevelColour) << "column " << column << " at " << hz << " Hz";
        } else if (hz > c.lowHz + reach && hz < c.highHz - reach) {
            EXPECT_NE(colour, WaterfallView::NoLevelColour) << "column " << column << " at " << hz << " Hz";
        }
    }
    EXPECT_GE(strongColumns, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Spectra, WaterfallViewTone,
    ::testing::Values(ToneCase{"detectorBins", 110, 200, 1500, 38, 420},
                      ToneCase{"fewerColumnsThanBins", 2000, 200, 1500, 701, 161},
                      ToneCase{"narrowerThanTheView", 27, 300, 1200, 13, 420},
                      ToneCase{"toneAtTheLowEnd", 110, 300, 1200, 0, 420},
                      ToneCase{"toneAtTheHighEnd", 110, 300, 1200, 109, 420},
                      ToneCase{"reachingBeyondTheView", 200, 0, 2000, 130, 420}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterfallViewTest, TheMarkerStandsAtThePitchsColumn)
{
    // The pitches include both ends of the range and 1234.5 Hz, which lies between columns.
    for (const double pitch : {200.0, 650.0, 1234.5, 1500.0}) {
        SCOPED_TRACE(pitch);
        view.setPitch(pitch);
        const std::vector<int> columns = markerColumns();
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_NEAR(*clickedHz(columns.front()), pitch, halfColumnHz());
        // Row -1 is the scale's bottom row, where the pointer's tip must stand on the same single
        // column.
        EXPECT_EQ(markerColumns(-1), columns) << "the pointer's tip on the scale";
    }
}

TEST_F(WaterfallViewTest, NoMarkerWithoutAPitchInView)
{
    // The test starts with a marker shown, so each following pitch must clear it: none, below the
    // range, above it, or NaN.
    view.setPitch(650.0);
    for (const std::optional<double> pitch :
         {std::optional<double>(), std::optional<double>(150.0), std::optional<double>(1600.0),
          std::optional<double>(std::nan(""))}) {
        view.setPitch(pitch);
        EXPECT_TRUE(markerColumns().empty()) << pitch.value_or(0);
        EXPECT_TRUE(markerColumns(-1).empty()) << pitch.value_or(0);
    }
}

// What the screen shows after lines scrolled and the marker moved is what painting it all anew gives.
TEST_F(WaterfallViewTest, TheScreenMatchesAFullPaintAfterScrolling)
{
    // The repeating pitches move the marker, leave it in place, clear it and bring it back, while
    // the lines scroll.
    const std::vector<std::optional<double>> pitches{std::nullopt, 650.0, 650.0, 700.0, std::nullopt, 1000.0};
    for (std::size_t line = 0; line < 40; ++line) {
        std::vector<float> decibels(110, float(NoiseDecibels));
        // A bin that moves each line, levels from 0 to 40 dB above the noise, and a noise that
        // changes by up to 2 dB give rows that differ from each other.
        decibels[line % decibels.size()] = float(NoiseDecibels + 5 * double(line % 9));
        view.addLine(decibels, 200, 1500, NoiseDecibels + double(line % 3));
        view.setPitch(pitches[line % pitches.size()]);
        // Spectra also come several to one turn of the event loop.
        if (line % 4 != 1)
            QCoreApplication::processEvents();
    }
    // grabWindow reads what the window system shows after the incremental updates, while shown()
    // renders the whole widget afresh.
    const QImage onScreen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), view.size());
    EXPECT_EQ(onScreen, shown());
}

TEST_F(WaterfallViewTest, ResizingKeepsTheLinesStretchedToTheNewWidth)
{
    // Bins 0 to 64 of 131 are strong and the rest sit at the noise, so the line is strong over
    // roughly its lower half.
    std::vector<float> decibels(131, float(NoiseDecibels));
    for (std::size_t bin = 0; bin < 65; ++bin)
        decibels[bin] = float(NoiseDecibels + 40);
    view.addLine(decibels, 200, 1500, NoiseDecibels);
    // These two lines push the split line down to row 2, with a strong line on row 1 and a weak
    // one on row 0.
    const QRgb strong = newestColour(NoiseDecibels + 40);
    const QRgb weak = newestColour(NoiseDecibels);
    ASSERT_NE(strong, weak);

    // After widening to 840, stored lines must be stretched again: column 100 falls in the strong
    // lower half and column 740 in the weak upper half.
    showAt(840, 300);
    const QImage image = shown();
    const QRect area = view.waterfallArea();
    EXPECT_EQ(area.width(), 840);
    EXPECT_EQ(at(image, area, 100, 2), strong) << "the line's strong lower half";
    EXPECT_EQ(at(image, area, 740, 2), weak) << "the line's weak upper half";
    EXPECT_EQ(at(image, area, 740, 1), strong);
    EXPECT_EQ(at(image, area, 740, 0), weak);
}

} // namespace
