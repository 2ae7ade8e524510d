/*
 * Picks where a window goes beside another rectangle, trying right, below, left and above with an
 * 8-pixel gap, and otherwise placing it right of the other as far as the screen allows.
 */
#include "windows/BesidePlacement.h"

#include <algorithm>

namespace {

constexpr int Gap = 8;

} // namespace

QPoint besideWithoutCovering(const QRect& other, const QSize& size, const QRect& screen)
{
    // The top follows the other window's top but is clamped to fit; with screen 0 to 1079, height
    // 300 and other top 900, it becomes 780. The max keeps the upper bound from falling below the
    // lower when the window is taller than the screen.
    const int alongTop = std::clamp(other.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    const int alongLeft = std::clamp(other.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const QPoint candidates[] = {{other.right() + 1 + Gap, alongTop},
                                 {alongLeft, other.bottom() + 1 + Gap},
                                 {other.left() - Gap - size.width(), alongTop},
                                 {alongLeft, other.top() - Gap - size.height()}};
    for (const QPoint& at : candidates)
        if (screen.contains(QRect(at, size)))
            return at;
    // Fallback: the left edge is pulled in so the window's right edge meets the screen's, but
    // never past the screen's left edge.
    return {std::max(screen.left(), std::min(other.right() + 1 + Gap, screen.right() + 1 - size.width())), alongTop};
}
