/*
 * Gives the keying unit either from the slider or from a logger's WPM. setWpm saves the user's
 * slider once and moves the slider with moving_ set, so that sliderChanged can tell its own moves
 * from the user's; reset puts the saved setting back.
 */
#include "network/LoggerSpeed.h"

#include "network/NetworkRequest.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// The slider counts 5 ms units: 1200 ms per WPM over a unit of slider x 5 ms.
constexpr double SliderStepsAtOneWpm = 240.0;
constexpr std::int64_t NanosecondsPerSliderStep = 5'000'000;

} // namespace

LoggerSpeed::LoggerSpeed(QScrollBar& slider) : slider_(slider) {}

void LoggerSpeed::setWpm(int wpm)
{
    wpm_ = std::clamp(wpm, NetworkRequest::LowestWpm, NetworkRequest::HighestWpm);
    // Saved only on the first logger change, so later changes never overwrite the user's setting.
    if (!userSetting_)
        userSetting_ = slider_.value();
    // At 20 WPM, 240 / 20 gives 12 steps, and 12 × 5 ms gives 60 ms, which is 1200 ms / 20.
    const int step = static_cast<int>(std::lround(SliderStepsAtOneWpm / *wpm_));
    // A sliderChanged call made during setValue sees moving_ and keeps the logger's speed.
    moving_ = true;
    slider_.setValue(std::clamp(step, slider_.minimum(), slider_.maximum()));
    moving_ = false;
}

void LoggerSpeed::changeWpm(int byWpm)
{
    setWpm(wpmInUse() + byWpm);
}

int LoggerSpeed::wpmInUse() const
{
    if (wpm_)
        return *wpm_;
    // A slider at 0 counts as 1 so the division never is by zero; a slider at 12 gives 20 WPM.
    return static_cast<int>(std::lround(SliderStepsAtOneWpm / std::max(slider_.value(), 1)));
}

void LoggerSpeed::reset()
{
    weighting_ = 0;
    wpm_.reset();
    if (userSetting_) {
        moving_ = true;
        slider_.setValue(*userSetting_);
        moving_ = false;
    }
    userSetting_.reset();
}

void LoggerSpeed::sliderChanged()
{
    if (moving_)
        return;
    wpm_.reset();
    userSetting_.reset();
}

LoggerTiming LoggerSpeed::timing() const
{
    if (wpm_)
        return LoggerTiming::atWpm(*wpm_, weighting_);
    // A slider at 12 gives a 60 ms unit.
    return LoggerTiming{slider_.value() * NanosecondsPerSliderStep, weighting_};
}
