#pragma once

#include <QFont>

// Pixel sizes of the designed 8.25 pt and 9.75 pt fonts at 96 dpi.
constexpr int SmallFontPixels = 11;
constexpr int LargeFontPixels = 13;

// A small sans font close in width to the designed one, so that captions fit their controls.
QFont sansFont(int pixelSize, QFont::Weight weight = QFont::Normal);
