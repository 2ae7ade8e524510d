#include "sources/TimerDispatch.h"

#include "core/Keyer.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/runtime/RunTimeError.h"
#include "sources/ListedCodesSource.h"
#include "sources/ParisSource.h"
#include "sources/TextFileSource.h"

#include <QTimer>
#include <QWidget>

TimerDispatch::TimerDispatch(Velkor1& state, QTimer& timer, Keyer& keyer, TextFileSource& textFile,
                             ParisSource& paris, ListedCodesSource& listed, ErrorReporter& errors, StopHandler& stop,
                             QWidget& selectionWindow)
    : state_(state), timer_(timer), keyer_(keyer), textFile_(textFile), paris_(paris), listed_(listed), errors_(errors), stop_(stop),
      selectionWindow_(selectionWindow)
{
}

void TimerDispatch::Timer1_Timer()
{
    // A failed step stops the timer. A text file that cannot be read further, or a port
    // that fails under PARIS, ends its mode; the all-codes walk waits for Stop, with the
    // selection window hidden.
    errors_.trap([this] { step(); }, [this] { endFailedStep(); });
}

void TimerDispatch::keyingFailed(const RunTimeError& error)
{
    errors_.trap([&error] { throw error; }, [this] { endFailedStep(); });
}

void TimerDispatch::keyerReady()
{
    const bool sending =
        state_.Mode == Modes::TextFile || state_.Mode == Modes::Paris || state_.Mode == Modes::AllCodes;
    if (pausedForKeyer_ && sending)
        timer_.start();
    pausedForKeyer_ = false;
}

void TimerDispatch::endFailedStep()
{
    pausedForKeyer_ = false;
    timer_.stop();
    if (state_.Mode == Modes::TextFile || state_.Mode == Modes::Paris)
        stop_.StopIt_Click();
    else if (state_.Mode == Modes::AllCodes)
        selectionWindow_.hide();
}

void TimerDispatch::step()
{
    if (state_.Mode != Modes::Reading && !keyer_.readyForNextStep()) {
        timer_.stop();
        pausedForKeyer_ = true;
        return;
    }
    switch (state_.Mode) {
    case Modes::Paris:
        paris_.SendParisWord();
        break;
    case Modes::Reading:
        if (readingStep_)
            readingStep_();
        break;
    case Modes::AllCodes:
        listed_.SendNextListed();
        break;
    default:
        textFile_.TextFileStep();
        break;
    }
}
