#include "sources/TimerDispatch.h"

#include "core/Keyer.h"
#include "core/KeyingSource.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/runtime/RunTimeError.h"

#include <QTimer>

TimerDispatch::TimerDispatch(const ActivityPart& activity, QTimer& timer, Keyer& keyer, ErrorReporter& errors)
    : activity_(activity), timer_(timer), keyer_(keyer), errors_(errors)
{
}

void TimerDispatch::drive(KeyingSource& source)
{
    attend(source);
    timer_.start();
}

void TimerDispatch::attend(KeyingSource& source)
{
    running_ = &source;
    pausedForKeyer_ = false;
}

bool TimerDispatch::keyingModeRuns() const
{
    return running_ && activity_.Mode != Modes::Idle && activity_.Mode != Modes::Reading;
}

void TimerDispatch::Timer1_Timer()
{
    // A failed step stops the timer and the source ends as its mode should: a text file that
    // cannot be read further, or a port that fails under PARIS, ends the mode; the all-codes
    // walk waits for Stop.
    errors_.trap([this] { step(); }, [this] { endFailedStep(); });
}

void TimerDispatch::keyingFailed(const RunTimeError& error)
{
    errors_.trap([&error] { throw error; }, [this] { endFailedStep(); });
}

void TimerDispatch::keyerReady()
{
    if (pausedForKeyer_ && keyingModeRuns())
        timer_.start();
    pausedForKeyer_ = false;
}

void TimerDispatch::endFailedStep()
{
    pausedForKeyer_ = false;
    timer_.stop();
    if (keyingModeRuns())
        running_->keyingFailed();
}

void TimerDispatch::step()
{
    if (activity_.Mode == Modes::Reading) {
        if (readingStep_)
            readingStep_();
        return;
    }
    if (!keyingModeRuns()) {
        timer_.stop();
        return;
    }
    if (!keyer_.readyForNextStep()) {
        timer_.stop();
        pausedForKeyer_ = true;
        return;
    }
    running_->keyNext();
}
