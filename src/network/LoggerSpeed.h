#pragma once

#include "network/LoggerTiming.h"

#include <optional>

class QScrollBar;

// The speed a logger's text is keyed at. Until a logger sets one, the speed slider's unit
// (slider x 5 ms); once a logger does (a speed request, or "+" and "-" in a text, 2 WPM each),
// a unit of 1200 ms over its WPM, exact, with the slider moved to the nearest step to show it.
// The user's own slider setting comes back at a reset; a move of the slider by the user makes
// it the speed again.
class LoggerSpeed {
public:
    static constexpr int MarkStepWpm = 2; // what a "+" or "-" in a text changes

    explicit LoggerSpeed(QScrollBar& slider);

    void setWpm(int wpm);
    // From the speed in use, held within the speeds a logger may ask for.
    void changeWpm(int byWpm);
    void setWeighting(int weighting) { weighting_ = weighting; }
    void reset();
    // The slider's change: the user's unless this class is moving it.
    void sliderChanged();

    LoggerTiming timing() const;

private:
    int wpmInUse() const;

    QScrollBar& slider_;
    std::optional<int> wpm_;
    int weighting_ = 0;
    // The slider as the user left it, before a logger first changed it.
    std::optional<int> userSetting_;
    bool moving_ = false;
};
