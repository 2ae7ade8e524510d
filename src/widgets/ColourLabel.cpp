/*
 * Paints a plain-text label's background from the palette's Window colour, or drops the background
 * by turning auto-fill off; a double-click reaches QLabel first, then the signal.
 */
#include "widgets/ColourLabel.h"

ColourLabel::ColourLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    // Labels show file names and lines of files, which are never read as markup.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackColour(Colours::ButtonFace);
}

void ColourLabel::setBackColour(Colour colour)
{
    backColour_ = colour;
    transparent_ = false;
    // Auto-fill is turned back on here because setTransparent turns it off.
    setAutoFillBackground(true);
    QPalette shades = palette();
    shades.setColor(QPalette::Window, toQColor(colour));
    setPalette(shades);
}

void ColourLabel::setTransparent()
{
    transparent_ = true;
    setAutoFillBackground(false);
}

void ColourLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
