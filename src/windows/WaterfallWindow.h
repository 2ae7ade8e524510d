#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class WaterfallView;

// The audio input's own window: the waterfall with the tone followed, and the tone's and the
// levels' figures under it. It shows what it is given; a click on the waterfall is passed on.
class WaterfallWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaterfallWindow(QWidget* parent = nullptr);

    // One spectrum of the audio, in dB relative to a full-scale tone, at even steps from lowHz to
    // highHz, with the tone followed (if any) and the signal's and noise's levels. GUI thread only.
    void addSpectrum(const std::vector<float>& decibels, double lowHz, double highHz,
                     std::optional<double> pitchHz, double signalDecibels, double noiseDecibels);

    WaterfallView& view() { return *view_; }
    const QLabel& toneLabel() const { return *tone_; }
    const QLabel& signalLabel() const { return *signal_; }
    const QLabel& noiseLabel() const { return *noise_; }

signals:
    // The user clicked the waterfall at this frequency.
    void pitchChosen(double hz);

private:
    QLabel* addLabel(const char* name);

    WaterfallView* view_;
    QLabel* tone_;
    QLabel* signal_;
    QLabel* noise_;
};
