/*
 * Runs a thread at raised timing priority that writes queued keying steps to the line one action
 * at a time, each at the deadline the line keeps. The window's thread hands steps in, and Stop, a
 * logger's abort and quit reshape the queue, all under one mutex. The keying thread drops the lock
 * while it waits and checks the queue again afterwards. After every change the queue's size is
 * copied into queued_, so readiness and keying are read without the lock. Readiness and port
 * failures go back through wake_ to woken.
 */
#include "core/KeyingThread.h"

#include "platform/port/common/PortIo.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/runtime/TimingPriority.h"
#include "platform/system/Clock.h"

#include <utility>

KeyingThread::KeyingThread(PortIo& port, Clock& clock, TimingPriority& priority, FailureReport report,
                           std::function<void()> readyAgain)
    : port_(port), clock_(clock), priority_(priority), report_(std::move(report)),
      readyAgain_(std::move(readyAgain)), line_(port, clock),
      thread_([this] { run(); })
{
}

KeyingThread::~KeyingThread()
{
    // abort sets aborted_ and notifies handed_, so run leaves its wait and join can finish.
    abort();
    thread_.join();
}

void KeyingThread::hand(KeyingStep step)
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    // An empty step is dropped because run reads the front's action at its written index. After a
    // failure nothing is queued until woken has reported it.
    if (step.empty() || failed_ || aborted_)
        return;
    queue_.push_back(Queued{std::move(step), 0, std::nullopt});
    queueChanged();
    handed_.notify_one();
}

bool KeyingThread::readyForNextStep()
{
    return !failed_ && queued_ <= 1;
}

bool KeyingThread::keying()
{
    return queued_ > 0;
}

bool KeyingThread::keyUpAfterCurrentStep(std::int16_t address)
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    // The front has begun once one of its actions was written, or when it is itself a key-up.
    const bool begun = !queue_.empty() && (queue_.front().written > 0 || queue_.front().keyUpFrom);
    if (!begun) {
        queue_.clear();
        queueChanged();
        return false;
    }
    // Only the step being keyed is kept. With A, B and C queued and A half written, B and C are
    // dropped and a key-up follows A.
    queue_.erase(queue_.begin() + 1, queue_.end());
    if (!queue_.front().keyUpFrom)
        queue_.push_back(Queued{{}, 0, address});
    queueChanged();
    return true;
}

bool KeyingThread::keyUpAtOnce(std::int16_t address)
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    if (queue_.empty())
        return false;
    queue_.clear();
    queue_.push_back(Queued{{}, 0, address});
    cutShort_ = true;
    queueChanged();
    handed_.notify_one();
    return true;
}

void KeyingThread::abort()
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    aborted_ = true;
    queue_.clear();
    queueChanged();
    handed_.notify_one();
}

void KeyingThread::waitOutPending()
{
    std::unique_lock<PriorityInheritingMutex> lock(mutex_);
    emptied_.wait(lock, [this] { return queue_.empty(); });
    const std::int64_t due = line_.due();
    lock.unlock();
    if (clock_.monotonicNanoseconds() < due)
        clock_.sleepUntil(due);
}

std::int64_t KeyingThread::silenceEnds()
{
    const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
    return line_.due();
}

void KeyingThread::queueChanged()
{
    queued_ = queue_.size();
    if (queue_.empty())
        emptied_.notify_all();
}

void KeyingThread::run()
{
    priority_.raiseCallingThread();
    std::unique_lock<PriorityInheritingMutex> lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return aborted_ || !queue_.empty(); });
        if (aborted_)
            return;
        // Stop's key-up follows the step's last write at once; a write waits for its deadline.
        const Queued& front = queue_.front();
        const bool waits = !front.keyUpFrom && !front.actions[front.written].dueAtOnce;
        const std::int64_t due = line_.due();
        if (waits && clock_.monotonicNanoseconds() < due) {
            lock.unlock();
            waitUntil(due);
            lock.lock();
            continue; // Stop may have changed the queue meanwhile
        }
        keyFront();
    }
}

void KeyingThread::keyFront()
{
    Queued& front = queue_.front();
    bool frontDone = false;
    try {
        if (front.keyUpFrom) {
            const std::int16_t address = *front.keyUpFrom;
            queue_.pop_front();
            frontDone = true;
            cutShort_ = false;
            keyUpEveryPort(port_, address);
        } else {
            line_.write(front.actions[front.written]);
            if (++front.written == front.actions.size()) {
                queue_.pop_front();
                frontDone = true;
            }
        }
    } catch (const RunTimeError& error) {
        fail(error);
    }
    queueChanged();
    // One step was waiting beyond this one, or beyond an abort's key-up: there is room for the
    // next now. Told only once the count says so, or the window's thread could ask too early and
    // wait for ever.
    if (frontDone && queue_.size() == 1 && readyAgain_) {
        readyToTell_ = true;
        wake_.wake();
    }
}

void KeyingThread::waitUntil(std::int64_t due)
{
    while (!aborted_ && !cutShort_) {
        const std::int64_t now = clock_.monotonicNanoseconds();
        if (now >= due)
            return;
        // Long waits are dozed in slices so that abort and a cut-short are noticed; only the final
        // stretch is slept to the exact deadline.
        if (due - now <= DozeSlice + ExactStretch) {
            clock_.sleepUntil(due);
            return;
        }
        clock_.doze(now + DozeSlice);
    }
}

void KeyingThread::fail(const RunTimeError& error)
{
    // Clearing the queue makes keying false and releases waitOutPending.
    queue_.clear();
    failed_ = true;
    unreported_ = error;
    wake_.wake();
}

void KeyingThread::woken()
{
    if (readyToTell_.exchange(false))
        readyAgain_();
    std::optional<RunTimeError> failure;
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        failure = std::exchange(unreported_, std::nullopt);
    }
    if (!failure)
        return;
    // failed_ is cleared before the report runs, so hand takes steps again from then on.
    failed_ = false;
    report_(*failure);
}
