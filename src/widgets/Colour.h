#pragma once

#include <QColor>
#include <cstdint>

// A colour as the window system stores it: &H00BBGGRR, or &H800000nn for system colour nn.
using Colour = std::uint32_t;

namespace Colours {
constexpr Colour Green = 0x0000FF00;
constexpr Colour Yellow = 0x0000FFFF;
constexpr Colour Cyan = 0x00FFFF00;
constexpr Colour Red = 0x000000FF;
constexpr Colour White = 0x00FFFFFF;
constexpr Colour Black = 0x00000000;
constexpr Colour Navy = 0x00800000;
constexpr Colour DarkBlue = 0x00C00000;
constexpr Colour ButtonFace = 0x8000000F;
constexpr Colour MenuBar = 0x80000004;
constexpr Colour HighlightText = 0x8000000E;
}

// The colour to draw for a stored colour; system colours follow the current palette.
QColor toQColor(Colour colour);
