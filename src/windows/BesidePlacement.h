#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of the size goes beside another within the screen's free area, hiding none of
// it: to its right, else below it, else to its left, else above it; when none fits, as far right
// of it as the screen allows.
QPoint besideWithoutCovering(const QRect& other, const QSize& size, const QRect& screen);
