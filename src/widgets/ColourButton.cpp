/*
 * A push button that paints its own face in a stored colour, with a bevel that flips when the
 * button is pressed, a centred word-wrapped caption and the style's focus rectangle.
 */
#include "widgets/ColourButton.h"

#include <QPainter>
#include <QStyleOptionButton>

ColourButton::ColourButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
}

void ColourButton::setBackColour(Colour colour)
{
    // Repaints only when the colour actually changes.
    if (backColour_ == colour)
        return;
    backColour_ = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    const QColor face = toQColor(backColour_);
    painter.fillRect(frame, face);

    const bool sunken = isDown();
    // When raised, the top and left edges are lighter and the bottom and right edges darker. When
    // pressed, the two swap and the caption moves one pixel down and right, so the button looks
    // pushed in.
    const QColor light = sunken ? face.darker(170) : face.lighter(160);
    const QColor dark = sunken ? face.lighter(160) : face.darker(170);
    painter.setPen(light);
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());

    QRect textArea = frame.adjusted(3, 2, -3, -2);
    if (sunken)
        textArea.translate(1, 1);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = frame.adjusted(3, 3, -3, -3);
        focus.backgroundColor = face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
