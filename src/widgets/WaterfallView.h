#pragma once

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <vector>

// A scrolling waterfall of the audio's spectrum over 200-1500 Hz under a frequency scale: the
// newest line at the top, beside the scale, so the tone's frequency is read where it is freshest;
// older lines move down. A marker (a pointer on the scale and a line down the waterfall) shows
// the tone followed; a click chooses a pitch.
class WaterfallView : public QWidget {
    Q_OBJECT
public:
    static constexpr double LowestHz = 200;
    static constexpr double HighestHz = 1500;
    // The colours run from this far below the noise (darkest) to this far above it (brightest).
    static constexpr double DecibelsBelowNoise = 10;
    static constexpr double DecibelsAboveNoise = 40;
    static constexpr QRgb MarkerColour = 0xFF00FF00;
    // Where a line has no level, outside the frequencies its spectrum covers.
    static constexpr QRgb NoLevelColour = 0xFF000000;
    static constexpr QRgb ScaleBackgroundColour = 0xFF202020;
    static constexpr QRgb ScaleInkColour = 0xFFD0D0D0;

    explicit WaterfallView(QWidget* parent = nullptr);

    // Adds a spectrum as the newest line: levels in dB at even steps from lowHz to highHz, coloured
    // from the noise level given.
    void addLine(const std::vector<float>& decibels, double lowHz, double highHz, double noiseDecibels);
    // Marks the tone followed, or nothing when none is.
    void setPitch(std::optional<double> hz);

    // Where the lines are drawn, under the frequency scale.
    QRect waterfallArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pitchChosen(double hz);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The bins a column of the waterfall shows the strongest of; none when first > last.
    struct ColumnBins {
        int first;
        int last;
    };
    // What the column spans were worked out for, so that they are made again only when it changes.
    struct BinLayout {
        std::size_t count;
        double lowHz;
        double highHz;
        int columns;
        bool operator==(const BinLayout& other) const;
    };

    int scaleHeight() const;
    double hzAtColumn(int column) const;
    std::optional<int> columnOf(double hz) const;
    std::optional<int> markerColumn() const;
    QRect markerArea() const;
    void drawMarker(QPainter& painter, int column) const;
    void fitImageToArea();
    void layOutColumns(const BinLayout& layout);
    void writeTopLine(const std::vector<float>& decibels, double noiseDecibels);
    void drawScale(QPainter& painter) const;

    QImage lines_;
    std::optional<double> pitchHz_;
    std::optional<BinLayout> binLayout_;
    std::vector<ColumnBins> columnBins_;
};
