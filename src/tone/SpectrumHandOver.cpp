/*
 * hand queues a copy under the lock, dropping the oldest once MostWaiting wait, then wakes the
 * loop; showWaiting, which the wake calls, empties the queue and shows each spectrum in order.
 */
#include "tone/SpectrumHandOver.h"

#include <mutex>
#include <utility>

SpectrumHandOver::SpectrumHandOver(std::function<void(const ToneSpectrum&)> shown)
    : shown_(std::move(shown)), wake_([this] { showWaiting(); })
{
}

void SpectrumHandOver::hand(const ToneSpectrum& spectrum)
{
    {
        const std::lock_guard<PriorityInheritingMutex> held(mutex_);
        if (waiting_.size() == MostWaiting)
            waiting_.erase(waiting_.begin());
        waiting_.push_back(spectrum);
    }
    wake_.wake();
}

void SpectrumHandOver::showWaiting()
{
    std::vector<ToneSpectrum> taken;
    {
        const std::lock_guard<PriorityInheritingMutex> held(mutex_);
        // The swap empties the queue while locked, so shown_ runs without the lock the listening
        // thread takes.
        taken.swap(waiting_);
    }
    for (const ToneSpectrum& spectrum : taken)
        shown_(spectrum);
}
