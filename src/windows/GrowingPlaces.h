#pragma once

#include <QRect>

#include <vector>

class QWidget;

// Controls at their designed places in one window, where a label whose text needs more
// height than designed grows downwards: what lies below it moves down as far as it grew,
// a frame around it stretches with it, and the window takes the extra height.
class GrowingPlaces {
public:
    void add(QWidget* control, const QRect& designed);

    // Places every control for its present text; returns how much taller than designed
    // the controls reach.
    int place() const;

private:
    struct Place {
        QWidget* control;
        QRect designed;
    };

    std::vector<Place> places_;
};
