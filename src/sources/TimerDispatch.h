#pragma once

#include <functional>

class ErrorReporter;
class Keyer;
class ListedCodesSource;
class ParisSource;
class QTimer;
class QWidget;
class RunTimeError;
class StopHandler;
class TextFileSource;
struct Velkor1;

// The timer's tick: one step of the running mode. A sending mode hands its next step only when
// the keyer is ready for it: a tick that comes early pauses the ticks until the keyer says it is
// ready again.
class TimerDispatch {
public:
    TimerDispatch(Velkor1& state, QTimer& timer, Keyer& keyer, TextFileSource& textFile, ParisSource& paris,
                  ListedCodesSource& listed, ErrorReporter& errors, StopHandler& stop, QWidget& selectionWindow);

    // The reading step, which the receiver provides.
    void setReadingStep(std::function<void()> readingStep) { readingStep_ = std::move(readingStep); }

    void Timer1_Timer();
    // A step that failed while it was keyed, reported and handled as a failed tick is.
    void keyingFailed(const RunTimeError& error);
    // The keyer is ready for the next step again.
    void keyerReady();

private:
    void step();
    void endFailedStep();

    Velkor1& state_;
    QTimer& timer_;
    Keyer& keyer_;
    TextFileSource& textFile_;
    ParisSource& paris_;
    ListedCodesSource& listed_;
    ErrorReporter& errors_;
    StopHandler& stop_;
    QWidget& selectionWindow_;
    std::function<void()> readingStep_;
    bool pausedForKeyer_ = false;
};
