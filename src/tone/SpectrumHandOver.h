#pragma once

#include "platform/runtime/EventLoopWake.h"
#include "platform/runtime/PriorityInheritingMutex.h"
#include "tone/ToneDetector.h"

#include <cstddef>
#include <functional>
#include <vector>

// Hands the spectra heard on the listening thread to the thread that made this, whose event loop
// shows them. The listening thread runs at the timing priority, so it never posts to the loop
// (that takes the loop's own lock of posted events): it keeps the spectrum under a
// priority-inheriting lock and wakes the loop through an eventfd. A loop that falls behind gets
// the latest spectra; the oldest are dropped, so what waits stays bounded.
class SpectrumHandOver {
public:
    // How many spectra may wait for the loop: a few seconds of a waterfall's rows.
    static constexpr std::size_t MostWaiting = 64;

    // shown is called on this thread, one spectrum at a time, oldest first.
    explicit SpectrumHandOver(std::function<void(const ToneSpectrum&)> shown);

    // Callable from any thread.
    void hand(const ToneSpectrum& spectrum);

private:
    void showWaiting();

    std::function<void(const ToneSpectrum&)> shown_;
    PriorityInheritingMutex mutex_;
    std::vector<ToneSpectrum> waiting_;
    EventLoopWake wake_;
};
