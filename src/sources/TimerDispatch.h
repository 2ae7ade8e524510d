#pragma once

#include <functional>

class ErrorReporter;
class Keyer;
class KeyingSource;
class QTimer;
class RunTimeError;
struct ActivityPart;

// The timer's tick: one step of the running mode. A keying source started by drive() hands its
// next character or word space on each tick, but only when the keyer is ready for it: a tick
// that comes early pauses the ticks until the keyer says it is ready again.
class TimerDispatch {
public:
    TimerDispatch(const ActivityPart& activity, QTimer& timer, Keyer& keyer, ErrorReporter& errors);

    // The reading step, which the receiver provides.
    void setReadingStep(std::function<void()> readingStep) { readingStep_ = std::move(readingStep); }
    // The source's mode has started: the ticks start and step it.
    void drive(KeyingSource& source);
    // The source's mode has started without ticks (the keyboard keys as keys come); a step of
    // it that fails is still its own to end.
    void attend(KeyingSource& source);

    void Timer1_Timer();
    // A step that failed while it was keyed, reported and handled as a failed tick is.
    void keyingFailed(const RunTimeError& error);
    // The keyer is ready for the next step again.
    void keyerReady();

private:
    bool keyingModeRuns() const;
    void step();
    void endFailedStep();

    const ActivityPart& activity_;
    QTimer& timer_;
    Keyer& keyer_;
    ErrorReporter& errors_;
    std::function<void()> readingStep_;
    KeyingSource* running_ = nullptr;
    bool pausedForKeyer_ = false;
};
