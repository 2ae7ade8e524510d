#pragma once

#include <QRect>

// A designed place in twips (1/1440 inch): left, top, width, height.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// 15 twips make one logical pixel at 96 dpi; Qt scales logical pixels on denser screens.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

inline QRect toPixels(const TwipsRect& place)
{
    return QRect(twipsToPixels(place.left), twipsToPixels(place.top),
                 twipsToPixels(place.width), twipsToPixels(place.height));
}
