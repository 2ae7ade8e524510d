/*
 * A line edit that starts locked in the button-face colour, colours its text area through the
 * palette's Base role, and emits clicked after the base press handling.
 */
#include "widgets/ScaleBox.h"

ScaleBox::ScaleBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setLocked(true);
    setBackColour(Colours::ButtonFace);
    setCursorPosition(0);
}

void ScaleBox::setBackColour(Colour colour)
{
    backColour_ = colour;
    QPalette shades = palette();
    shades.setColor(QPalette::Base, toQColor(colour));
    setPalette(shades);
}

void ScaleBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    emit clicked();
}
