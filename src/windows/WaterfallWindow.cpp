/*
 * Builds the audio input window: a waterfall view above a row of three text labels for tone,
 * signal level and noise level. addSpectrum hands each spectrum line and the pitch to the view and
 * rewrites the three labels; the view's pitchChosen signal is forwarded unchanged as the window's
 * own.
 */
#include "windows/WaterfallWindow.h"

#include "widgets/WaterfallView.h"
#include "windows/SansFont.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>
#include <limits>

namespace {

const QString SearchingText = QStringLiteral("Tone: searching");

QString toneText(std::optional<double> pitchHz)
{
    // Both a missing pitch and a non-finite one read as still searching.
    if (!pitchHz || !std::isfinite(*pitchHz))
        return SearchingText;
    // Rounded to the nearest hertz: 699.6 shows as Tone 700 Hz.
    return QStringLiteral("Tone %1 Hz").arg(std::lround(*pitchHz));
}

// Silence measures minus infinity: it has no figure to show.
QString levelText(const QString& what, double decibels)
{
    if (!std::isfinite(decibels))
        return QStringLiteral("%1: none").arg(what);
    // std::lround rounds halves away from zero, so -12.5 dB shows as -13 dB.
    return QStringLiteral("%1 %2 dB").arg(what).arg(std::lround(decibels));
}

constexpr double Silence = -std::numeric_limits<double>::infinity();
const QString SignalName = QStringLiteral("Signal");
const QString NoiseName = QStringLiteral("Noise");

} // namespace

WaterfallWindow::WaterfallWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("VelkorAudioInput"));
    setWindowTitle(QStringLiteral("Velkor audio input"));
    setFont(sansFont(SmallFontPixels));

    view_ = new WaterfallView(this);
    view_->setObjectName(QStringLiteral("Waterfall"));
    tone_ = addLabel("Tone");
    signal_ = addLabel("Signal");
    noise_ = addLabel("Noise");
    // Labels start as if no tone and only silence had been measured, before any spectrum arrives.
    tone_->setText(SearchingText);
    signal_->setText(levelText(SignalName, Silence));
    noise_->setText(levelText(NoiseName, Silence));

    auto* figures = new QHBoxLayout;
    // Equal stretch splits the row's width evenly among the three labels.
    figures->addWidget(tone_, 1);
    figures->addWidget(signal_, 1);
    figures->addWidget(noise_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Stretch 1 gives the waterfall all spare height; the label row keeps its natural height.
    layout->addWidget(view_, 1);
    layout->addLayout(figures);
    resize(420, 260);

    connect(view_, &WaterfallView::pitchChosen, this, &WaterfallWindow::pitchChosen);
}

void WaterfallWindow::addSpectrum(const std::vector<float>& decibels, double lowHz, double highHz,
                                  std::optional<double> pitchHz, double signalDecibels, double noiseDecibels)
{
    view_->addLine(decibels, lowHz, highHz, noiseDecibels);
    view_->setPitch(pitchHz);
    // A label repaints only when its text changes, which at a few tens of lines a second is rare.
    tone_->setText(toneText(pitchHz));
    signal_->setText(levelText(SignalName, signalDecibels));
    noise_->setText(levelText(NoiseName, noiseDecibels));
}

QLabel* WaterfallWindow::addLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    // Plain text, so a set text is never read as rich text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
