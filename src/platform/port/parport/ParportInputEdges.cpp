/*
 * Runs the nAck watch. The constructor starts a thread that raises its own priority and then loops
 * in stampChanges until the destructor sets stopping_ and joins it. Each pass either waits for the
 * port's interrupt or sleeps to the next half-millisecond tick, then reads the status register and
 * pushes each change of level, with its time, onto queue_. nextEdge takes the changes from queue_
 * on the caller's thread. The first failing call fails the queue and ends the thread, and nextEdge
 * then raises that errno.
 */
#include "platform/port/parport/ParportInputEdges.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned char NackBit = 0x40;

} // namespace

bool ParportInputEdges::markIn(unsigned char status)
{
    return (status & NackBit) != 0;
}

ParportInputEdges::ParportInputEdges(Device device, bool startLevel, TimingPriority& threadPriority,
                                     NanosecondClock clock, NanosecondSleep sleep)
    : device_(device), clock_(std::move(clock)), sleep_(std::move(sleep)), startLevel_(startLevel), level_(startLevel)
{
    thread_ = std::thread([this, &threadPriority] {
        threadPriority.raiseCallingThread();
        stampChanges();
    });
}

ParportInputEdges::~ParportInputEdges()
{
    stopping_ = true;
    thread_.join();
}

std::optional<InputEdge> ParportInputEdges::nextEdge(std::int64_t deadline)
{
    int failure = 0;
    const std::optional<InputEdge> edge = queue_.take(deadline, failure);
    if (failure)
        throw RunTimeError::fromErrno(failure);
    return edge;
}

void ParportInputEdges::stampChanges()
{
    readAt_ = clock_();
    while (!stopping_) {
        // The interrupt wait is used only while level_ differs from the level an interrupt leads
        // to, since only that way interrupts. For example, with levelAfterInterrupt_ true a low
        // line waits for the interrupt and a high one is polled.
        const int error = device_.hasIrq && level_ != levelAfterInterrupt_ ? awaitInterrupt() : readAtNextTick();
        if (error) {
            queue_.fail(error);
            return;
        }
    }
}

int ParportInputEdges::readAtNextTick()
{
    readAt_ += StatusReadNanoseconds;
    sleep_(readAt_);
    bool mark = false;
    if (const int error = readMark(mark))
        return error;
    const std::int64_t now = clock_();
    if (mark != level_)
        changedTo(mark, now);
    // After a delay, read on from now rather than catch up in a burst.
    readAt_ = std::max(readAt_, now - StatusReadNanoseconds);
    return 0;
}

int ParportInputEdges::awaitInterrupt()
{
    bool interrupted = false;
    if (const int error = device_.calls.waitForInterrupt(device_.fd, clock_() + InterruptWaitNanoseconds, interrupted))
        return error;
    const std::int64_t woke = clock_();
    if (interrupted) {
        if (const int error = device_.calls.clearInterrupts(device_.fd))
            return error;
    }
    bool mark = false;
    if (const int error = readMark(mark))
        return error;
    // Later polling ticks count on from the wake, not from an older tick.
    readAt_ = woke;
    // A pulse already over when read is too short to count.
    if (mark == level_)
        return 0;
    // A change that came without an interrupt was the other edge: the port interrupts the other way.
    levelAfterInterrupt_ = interrupted ? mark : !mark;
    changedTo(mark, woke);
    return 0;
}

int ParportInputEdges::readMark(bool& mark)
{
    unsigned char status = 0;
    if (const int error = device_.calls.readStatus(device_.fd, status))
        return error;
    mark = markIn(status);
    return 0;
}

void ParportInputEdges::changedTo(bool mark, std::int64_t at)
{
    level_ = mark;
    queue_.push(InputEdge{at, mark});
}
