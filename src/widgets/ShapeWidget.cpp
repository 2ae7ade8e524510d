/*
 * Draws a bordered shape, filled when a fill colour was given, and lets mouse events fall through
 * to the widgets beneath.
 */
#include "widgets/ShapeWidget.h"

#include <QPainter>

ShapeWidget::ShapeWidget(Form form, Colour border, int borderWidth, std::optional<Colour> fill, QWidget* parent)
    : QWidget(parent), form_(form), border_(border), borderWidth_(borderWidth), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(border_), borderWidth_));
    painter.setBrush(fill_ ? QBrush(toQColor(*fill_)) : Qt::NoBrush);
    // The pen straddles the outline, so a half-width inset keeps it inside: a border of 3 on 60 by
    // 30 leaves 57 by 27, whose rounded corners get radius 27 / 6 = 4.5.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (form_ == Form::RoundedRectangle) {
        const qreal radius = qMin(area.width(), area.height()) / 6.0;
        painter.drawRoundedRect(area, radius, radius);
    } else {
        painter.drawRect(area);
    }
}
