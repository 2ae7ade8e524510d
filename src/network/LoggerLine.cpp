/*
 * Keys the key and PTT bits of the data register from a queue of timed LineSteps. append queues
 * steps, restart sets the deadline to now, and advance writes each step whose deadline has passed
 * and sleeps toward the next. down_, ptt_ and deadline_ carry the line's state between calls.
 */
#include "network/LoggerLine.h"

#include "platform/port/PortIo.h"
#include "platform/system/Clock.h"

#include <algorithm>

LoggerLine::LoggerLine(PortIo& port, Clock& clock, const int& portData)
    : port_(port), clock_(clock), portData_(portData)
{
}

void LoggerLine::restart()
{
    deadline_ = clock_.monotonicNanoseconds();
}

void LoggerLine::write()
{
    // Down with PTT up writes KeyBit | PttBit; both clear writes 0.
    const int value = (down_ ? KeyBit : 0) | (ptt_ ? PttBit : 0);
    port_.Out32(static_cast<std::int16_t>(portData_), static_cast<std::int16_t>(value));
}

void LoggerLine::takeDueSteps()
{
    while (!steps_.empty() && clock_.monotonicNanoseconds() >= deadline_) {
        const LineStep step = steps_.front();
        steps_.pop_front();
        down_ = step.down;
        // A step can only raise PTT; only setPtt and forget lower it.
        ptt_ = ptt_ || step.raisesPtt;
        write();
        // With a deadline of 100 ms, a write at 102 ms and a 60 ms step, a mark ends at 162 ms, a
        // silence at 160 ms.
        deadline_ = (step.fromWrite ? clock_.monotonicNanoseconds() : deadline_) + step.nanoseconds;
    }
}

void LoggerLine::advance(std::int64_t latest)
{
    takeDueSteps();
    if (clock_.monotonicNanoseconds() >= deadline_)
        return;
    // With latest 10 ms ahead and the deadline 12 ms ahead, the 2 ms gap is under EndMargin, so
    // the whole step is slept out.
    if (deadline_ - latest < EndMargin)
        clock_.sleepUntil(deadline_);
    else
        clock_.doze(latest); // only hands the thread back: no key change is due
    takeDueSteps();
}

bool LoggerLine::atRest()
{
    return steps_.empty() && clock_.monotonicNanoseconds() >= deadline_;
}

void LoggerLine::setPtt(bool up)
{
    if (ptt_ == up)
        return;
    ptt_ = up;
    write();
}

void LoggerLine::forget()
{
    steps_.clear();
    // Nothing is written here; the line keeps what was last written.
    down_ = false;
    ptt_ = false;
}
