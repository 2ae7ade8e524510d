/*
 * Builds the error window from designed rectangles in twips, registering every label, frame and
 * the OK button with GrowingPlaces instead of placing them directly. fitTexts asks GrowingPlaces
 * to place them for their present texts and makes the window that much taller than designed. It
 * runs at each show and whenever a layout request arrives, so text set later still fits. Centring
 * on the primary screen happens only at the first show.
 */
#include "windows/ErrorWindow.h"

#include "widgets/ColourButton.h"
#include "widgets/ShapeWidget.h"
#include "widgets/WrappingLabel.h"
#include "windows/SansFont.h"
#include "windows/ScreenCentring.h"

#include <QEvent>

namespace {
constexpr int DesignedWidth = 4680;
constexpr int DesignedHeight = 4260;
}

ErrorWindow::ErrorWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VelkorShowError"));
    setWindowTitle(QStringLiteral("Orvane Velkor Reader Error Message"));
    setFont(sansFont(SmallFontPixels));
    // The designed size; fitTexts later adds whatever height grown labels need.
    setFixedSize(twipsToPixels(DesignedWidth), twipsToPixels(DesignedHeight));

    ErrorControls& c = controls_;
    // The controls record holds the window itself too, so reporting code reaches everything
    // through controls().
    c.VelkorShowError = this;

    // The frames first, so that they lie beneath the texts they enclose.
    c.Shape1 = addFrame("Shape1", {240, 120, 3255, 1455});
    c.Shape2 = addFrame("Shape2", {240, 1680, 3255, 2415});

    c.Label4 = addLabel("Label4", QStringLiteral("SYSTEM MESSAGE"), {480, 240, 2775, 255});
    c.Label4->setFont(sansFont(LargeFontPixels));
    // Created empty; the reporting code sets their texts, which is what can make them grow.
    c.Label2 = addLabel("Label2", QString(), {480, 480, 2775, 495});
    c.Label3 = addLabel("Label3", QString(), {480, 960, 2775, 495});

    c.Exit = new ColourButton(QStringLiteral("OK"), this);
    c.Exit->setObjectName(QStringLiteral("Exit"));
    // Registered with the places like the labels, so it too moves down if something above it
    // grows.
    places_.add(c.Exit, toPixels({3840, 240, 615, 495}));
    c.Exit->setBackColour(Colours::Green);

    c.Label6 = addLabel("Label6", QStringLiteral("Click OK to continue"), {3720, 960, 855, 495});
    c.Label5 = addLabel("Label5", QStringLiteral("VORANT MESSAGE"), {480, 1800, 2775, 255});
    c.Label5->setFont(sansFont(LargeFontPixels));
    c.Label7 = addLabel("Label7", QString(), {360, 2160, 3015, 375});
    c.Label8 = addLabel("Label8", QStringLiteral("If you cannot see a full file name, double click on it"),
                        {3600, 2160, 975, 855});
    c.Label1 = addLabel("Label1", QString(), {480, 2760, 2775, 1095});
}

bool ErrorWindow::event(QEvent* event)
{
    // A label whose text changed while the window is shown asks its window for this.
    if (event->type() == QEvent::LayoutRequest)
        fitTexts();
    return QWidget::event(event);
}

void ErrorWindow::showEvent(QShowEvent* event)
{
    // Fitted before the base show handling so the window already has its final size when it
    // appears.
    fitTexts();
    QWidget::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    centreOnPrimaryScreen(*this);
}

void ErrorWindow::fitTexts()
{
    // The width stays fixed; the height is the designed one plus how far the grown controls reach
    // past it.
    setFixedSize(twipsToPixels(DesignedWidth), twipsToPixels(DesignedHeight) + places_.place());
    // Only while visible: before the first show, showEvent handles placement instead.
    if (isVisible())
        keepOnPrimaryScreen(*this);
}

ColourLabel* ErrorWindow::addLabel(const char* name, const QString& text, const TwipsRect& place)
{
    auto* label = new WrappingLabel(text, this);
    label->setObjectName(QLatin1String(name));
    places_.add(label, toPixels(place));
    // WrappingLabel keeps only the horizontal part, so the text is centred on each wrapped line.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

ShapeWidget* ErrorWindow::addFrame(const char* name, const TwipsRect& place)
{
    // Frames go into the places as well, so GrowingPlaces can stretch one around a label that
    // grows inside it.
    auto* frame = new ShapeWidget(ShapeWidget::Form::RoundedRectangle, Colours::Red, 2, std::nullopt, this);
    frame->setObjectName(QLatin1String(name));
    places_.add(frame, toPixels(place));
    return frame;
}
