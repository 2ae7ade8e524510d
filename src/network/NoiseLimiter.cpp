/*
 * Limits repeated lines per kind. Each kind's window opens when a line of it is said. Lines
 * arriving inside the window only raise count and replace lastLine. A single-shot timer calls
 * flush, which says the held lines of every ended window as one line and restarts itself while any
 * window is still holding.
 */
#include "network/NoiseLimiter.h"

#include "platform/system/Clock.h"

#include <utility>

NoiseLimiter::NoiseLimiter(Clock& clock, LineSink say) : clock_(clock), say_(std::move(say))
{
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &NoiseLimiter::flush);
}

void NoiseLimiter::say(const QString& kind, const QString& line)
{
    const std::int64_t now = clock_.monotonicNanoseconds();
    const auto known = kinds_.find(kind);
    // A kind not seen yet, or whose window has ended, is said at once.
    if (known != kinds_.end() && now - known->windowStart < WindowNanoseconds) {
        ++known->count;
        known->lastLine = line;
        if (!flushTimer_.isActive())
            flushTimer_.start(static_cast<int>(WindowNanoseconds / 1'000'000));
        return;
    }
    // Lines held in an ended window that flush has not yet said are folded into this line.
    if (known != kinds_.end() && known->count > 0)
        say_(QStringLiteral("%1 (and %2 more like it before)").arg(line).arg(known->count));
    else
        say_(line);
    kinds_[kind] = Held{now, 0, QString()};
}

void NoiseLimiter::flush()
{
    const std::int64_t now = clock_.monotonicNanoseconds();
    bool stillHolding = false;
    for (auto held = kinds_.begin(); held != kinds_.end(); ++held) {
        if (held->count == 0)
            continue;
        // This window is still open, so the timer must fire again later.
        if (now - held->windowStart < WindowNanoseconds) {
            stillHolding = true;
            continue;
        }
        say_(QStringLiteral("%1 (%2 like it in the last second)").arg(held->lastLine).arg(held->count));
        // The line just said opens a new window, so the next of its kind waits for it to end.
        *held = Held{now, 0, QString()};
    }
    if (stillHolding && !flushTimer_.isActive())
        flushTimer_.start(static_cast<int>(WindowNanoseconds / 1'000'000));
}
