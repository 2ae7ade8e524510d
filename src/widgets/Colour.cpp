/*
 * Turns a stored colour into a QColor. System colours are read from the application's palette at
 * each call, so they follow changes to the palette.
 */
#include "widgets/Colour.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr Colour SystemColourFlag = 0x80000000;

QColor systemColour(unsigned index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 4: return palette.color(QPalette::Base);            // menu background
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);         // button face
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(Colour colour)
{
    if (colour & SystemColourFlag)
        return systemColour(colour & 0xFFu);
    // Red is the low byte: Yellow, 0x0000FFFF, gives red 255, green 255 and blue 0.
    return QColor(colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}
