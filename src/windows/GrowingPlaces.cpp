#include "windows/GrowingPlaces.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

void GrowingPlaces::add(QWidget* control, const QRect& designed)
{
    control->setGeometry(designed);
    places_.push_back({control, designed});
}

int GrowingPlaces::place() const
{
    const std::size_t count = places_.size();
    std::vector<std::size_t> topDown(count);
    std::iota(topDown.begin(), topDown.end(), std::size_t{0});
    std::stable_sort(topDown.begin(), topDown.end(), [this](std::size_t a, std::size_t b) {
        return places_[a].designed.top() < places_[b].designed.top();
    });

    // A control that wraps its text grows by what it needs past its designed height.
    std::vector<int> growth(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Place& place = places_[i];
        if (place.control->hasHeightForWidth())
            growth[i] = std::max(0, place.control->heightForWidth(place.designed.width()) - place.designed.height());
    }
    // Taken from the top down, a control moves down as far as any control that begins above it,
    // and does not enclose it, moved and grew; frames stretch afterwards and push nothing.
    std::vector<int> shift(count, 0);
    for (std::size_t i : topDown)
        for (std::size_t above : topDown) {
            const QRect& upper = places_[above].designed;
            if (upper.top() >= places_[i].designed.top())
                break;
            if (upper.contains(places_[i].designed))
                continue;
            // A grown label leaves nothing of its designed overlap with what lies below it.
            const int overlap = growth[above] > 0 ? std::max(0, upper.bottom() + 1 - places_[i].designed.top()) : 0;
            shift[i] = std::max(shift[i], shift[above] + growth[above] + overlap);
        }
    int reach = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& designed = places_[i].designed;
        int bottomShift = shift[i] + growth[i];
        for (std::size_t inner = 0; inner < count; ++inner)
            if (inner != i && designed.contains(places_[inner].designed))
                bottomShift = std::max(bottomShift, shift[inner] + growth[inner]);
        places_[i].control->setGeometry(designed.adjusted(0, shift[i], 0, bottomShift));
        reach = std::max(reach, bottomShift);
    }
    return reach;
}
