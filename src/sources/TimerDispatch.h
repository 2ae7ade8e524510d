#pragma once

#include <functional>

class ErrorReporter;
class ListedCodesSource;
class ParisSource;
class QTimer;
class QWidget;
class StopHandler;
class TextFileSource;
struct Velkor1;

// The timer's tick: one step of the running mode.
class TimerDispatch {
public:
    TimerDispatch(Velkor1& state, QTimer& timer, TextFileSource& textFile, ParisSource& paris,
                  ListedCodesSource& listed, ErrorReporter& errors, StopHandler& stop, QWidget& selectionWindow);

    // The reading step, which the receiver provides.
    void setReadingStep(std::function<void()> readingStep) { readingStep_ = std::move(readingStep); }

    void Timer1_Timer();

private:
    void step();

    Velkor1& state_;
    QTimer& timer_;
    TextFileSource& textFile_;
    ParisSource& paris_;
    ListedCodesSource& listed_;
    ErrorReporter& errors_;
    StopHandler& stop_;
    QWidget& selectionWindow_;
    std::function<void()> readingStep_;
};
