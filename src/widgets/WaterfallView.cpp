#include "widgets/WaterfallView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int TickStepHz = 100;
constexpr int LabelStepHz = 300;
constexpr int ShortTickPixels = 3;
constexpr int LongTickPixels = 6;
// The marker's pointer over the scale: a triangle this many pixels either side of its tip.
constexpr int PointerReach = 4;
constexpr int LevelColourCount = 256;

struct ColourStop {
    double position;
    int red;
    int green;
    int blue;
};

// Dark blue for the noise, through blue and magenta, to yellow and white for a strong tone; each
// stop brighter than the one before, so a stronger level always looks brighter.
constexpr std::array<ColourStop, 5> LevelColourStops{{
    {0.0, 0, 0, 40},
    {0.35, 0, 64, 200},
    {0.6, 200, 40, 120},
    {0.8, 255, 200, 0},
    {1.0, 255, 255, 255},
}};

std::array<QRgb, LevelColourCount> makeLevelColours()
{
    std::array<QRgb, LevelColourCount> colours{};
    std::size_t stop = 1;
    for (int i = 0; i < LevelColourCount; ++i) {
        const double position = double(i) / (LevelColourCount - 1);
        while (LevelColourStops[stop].position < position)
            ++stop;
        const ColourStop& below = LevelColourStops[stop - 1];
        const ColourStop& above = LevelColourStops[stop];
        const double along = (position - below.position) / (above.position - below.position);
        const auto blend = [along](int from, int to) { return int(std::lround(from + (to - from) * along)); };
        colours[i] = qRgb(blend(below.red, above.red), blend(below.green, above.green),
                          blend(below.blue, above.blue));
    }
    return colours;
}

QRgb levelColour(float decibels, double floorDecibels)
{
    static const std::array<QRgb, LevelColourCount> colours = makeLevelColours();
    const double range = WaterfallView::DecibelsBelowNoise + WaterfallView::DecibelsAboveNoise;
    const double position = (decibels - floorDecibels) / range;
    // Written so that a level or noise that is not a number shows as the floor.
    if (!(position > 0))
        return colours.front();
    if (position >= 1)
        return colours.back();
    return colours[std::size_t(position * (LevelColourCount - 1) + 0.5)];
}

} // namespace

bool WaterfallView::BinLayout::operator==(const BinLayout& other) const
{
    return count == other.count && lowHz == other.lowHz && highHz == other.highHz && columns == other.columns;
}

WaterfallView::WaterfallView(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted, so the lines can be scrolled on screen instead of painted again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

void WaterfallView::addLine(const std::vector<float>& decibels, double lowHz, double highHz, double noiseDecibels)
{
    fitImageToArea();
    const BinLayout layout{decibels.size(), lowHz, highHz, lines_.width()};
    if (!(binLayout_ == layout))
        layOutColumns(layout);
    if (lines_.height() > 1)
        std::memmove(lines_.scanLine(1), lines_.scanLine(0), std::size_t(lines_.bytesPerLine()) * (lines_.height() - 1));
    writeTopLine(decibels, noiseDecibels);
    // What is on screen moves down with the image; only the new line is painted.
    scroll(0, 1, waterfallArea());
}

void WaterfallView::setPitch(std::optional<double> hz)
{
    if (pitchHz_ == hz)
        return;
    const QRect before = markerArea();
    pitchHz_ = hz;
    const QRect after = markerArea();
    if (before != after) {
        update(before);
        update(after);
    }
}

QRect WaterfallView::waterfallArea() const
{
    const int top = scaleHeight();
    return QRect(0, top, width(), std::max(0, height() - top));
}

QSize WaterfallView::sizeHint() const
{
    return QSize(420, 200);
}

QSize WaterfallView::minimumSizeHint() const
{
    return QSize(160, scaleHeight() + 40);
}

void WaterfallView::paintEvent(QPaintEvent* event)
{
    fitImageToArea();
    QPainter painter(this);
    if (event->rect().top() < scaleHeight())
        drawScale(painter);
    const QRect area = waterfallArea();
    // The painter keeps to the region being painted, so a new line costs one row.
    if (!area.isEmpty())
        painter.drawImage(area.topLeft(), lines_);
    if (const std::optional<int> column = markerColumn())
        drawMarker(painter, *column);
}

void WaterfallView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitImageToArea();
}

void WaterfallView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    fitImageToArea();
    const int column = std::clamp(int(std::floor(event->position().x())), 0, lines_.width() - 1);
    emit pitchChosen(hzAtColumn(column));
}

int WaterfallView::scaleHeight() const
{
    return fontMetrics().height() + LongTickPixels + 1;
}

double WaterfallView::hzAtColumn(int column) const
{
    return LowestHz + (column + 0.5) * (HighestHz - LowestHz) / lines_.width();
}

std::optional<int> WaterfallView::columnOf(double hz) const
{
    if (!(hz >= LowestHz && hz <= HighestHz))
        return std::nullopt;
    const int columns = lines_.width();
    return std::min(int((hz - LowestHz) * columns / (HighestHz - LowestHz)), columns - 1);
}

std::optional<int> WaterfallView::markerColumn() const
{
    return pitchHz_ ? columnOf(*pitchHz_) : std::nullopt;
}

QRect WaterfallView::markerArea() const
{
    const std::optional<int> column = markerColumn();
    if (!column)
        return QRect();
    // A pixel to spare round the pointer, whose edges the fill may round outwards.
    const int scaleBottom = scaleHeight() - 1;
    const QRect pointer(*column - PointerReach - 1, scaleBottom - PointerReach - 1, 2 * PointerReach + 3,
                        PointerReach + 2);
    return pointer.united(QRect(*column, scaleHeight(), 1, waterfallArea().height()));
}

void WaterfallView::drawMarker(QPainter& painter, int column) const
{
    const QColor colour = QColor::fromRgb(MarkerColour);
    const QRect area = waterfallArea();
    painter.fillRect(QRect(column, area.top(), 1, area.height()), colour);
    const int scaleBottom = scaleHeight() - 1;
    const std::array<QPoint, 3> pointer{QPoint(column - PointerReach, scaleBottom - PointerReach),
                                        QPoint(column + PointerReach, scaleBottom - PointerReach),
                                        QPoint(column, scaleBottom)};
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(pointer.data(), int(pointer.size()));
}

void WaterfallView::fitImageToArea()
{
    // Never empty, so that frequencies map to columns even before the view has a size.
    const QSize size = waterfallArea().size().expandedTo(QSize(1, 1));
    if (lines_.size() == size)
        return;
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(NoLevelColour);
    if (!lines_.isNull()) {
        // The frequencies stretch with the width; each line keeps its row.
        QPainter painter(&fitted);
        painter.drawImage(0, 0, lines_.scaled(size.width(), lines_.height(), Qt::IgnoreAspectRatio));
    }
    lines_ = std::move(fitted);
}

void WaterfallView::layOutColumns(const BinLayout& layout)
{
    binLayout_ = layout;
    columnBins_.assign(std::size_t(layout.columns), ColumnBins{1, 0});
    const bool evenSteps = layout.count >= 2 && std::isfinite(layout.lowHz) && std::isfinite(layout.highHz)
                           && layout.highHz > layout.lowHz;
    if (!evenSteps)
        return;
    // Each bin stands for the band half a step either side of its frequency; a column shows the
    // strongest bin whose band it touches, so a narrow tone stays visible however many bins there are.
    const double step = (layout.highHz - layout.lowHz) / double(layout.count - 1);
    const double lastBin = double(layout.count - 1);
    const double columnHz = (HighestHz - LowestHz) / layout.columns;
    for (int column = 0; column < layout.columns; ++column) {
        const double startHz = LowestHz + column * columnHz;
        const double first = std::floor((startHz - layout.lowHz) / step - 0.5) + 1;
        const double last = std::ceil((startHz + columnHz - layout.lowHz) / step + 0.5) - 1;
        if (first <= lastBin && last >= 0)
            columnBins_[std::size_t(column)] = ColumnBins{int(std::max(first, 0.0)), int(std::min(last, lastBin))};
    }
}

void WaterfallView::writeTopLine(const std::vector<float>& decibels, double noiseDecibels)
{
    const double floorDecibels = noiseDecibels - DecibelsBelowNoise;
    auto* row = reinterpret_cast<QRgb*>(lines_.scanLine(0));
    for (int column = 0; column < lines_.width(); ++column) {
        const ColumnBins& bins = columnBins_[std::size_t(column)];
        if (bins.first > bins.last) {
            row[column] = NoLevelColour;
            continue;
        }
        float strongest = -std::numeric_limits<float>::infinity();
        for (int bin = bins.first; bin <= bins.last; ++bin)
            strongest = std::max(strongest, decibels[std::size_t(bin)]);
        row[column] = levelColour(strongest, floorDecibels);
    }
}

void WaterfallView::drawScale(QPainter& painter) const
{
    const QRect strip(0, 0, width(), scaleHeight());
    painter.fillRect(strip, QColor::fromRgb(ScaleBackgroundColour));
    painter.setPen(QColor::fromRgb(ScaleInkColour));
    const QFontMetrics metrics = fontMetrics();
    for (int hz = int(LowestHz); hz <= int(HighestHz); hz += TickStepHz) {
        const int column = *columnOf(hz);
        const bool labelled = (hz - int(LowestHz)) % LabelStepHz == 0;
        const int tickTop = strip.bottom() - (labelled ? LongTickPixels : ShortTickPixels) + 1;
        painter.drawLine(column, tickTop, column, strip.bottom());
        if (!labelled)
            continue;
        const QString label = QString::number(hz);
        const int labelWidth = metrics.horizontalAdvance(label);
        // Centred over its tick, but kept inside the view at either end.
        const int left = std::clamp(column - labelWidth / 2, 0, std::max(0, width() - labelWidth));
        painter.drawText(QRect(left, 0, labelWidth, metrics.height()), Qt::AlignCenter, label);
    }
}
