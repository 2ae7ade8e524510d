/*
 * Holds changes back so that short runs can be dropped: a change that comes within shortest
 * samples of the last change held cancels it, and release hands over changes older than shortest.
 */
#include "tone/ShortRunFilter.h"

void ShortRunFilter::add(const ToneEdge& change, std::int64_t shortest)
{
    // With shortest 20, a mark at 100 and then a space at 110 drop both changes, and the space is
    // never held.
    if (!held_.empty() && change.sample - held_.back().sample < shortest)
        held_.pop_back();
    else
        held_.push_back(change);
}

void ShortRunFilter::release(std::int64_t decided, std::int64_t shortest, std::vector<ToneEdge>& out)
{
    while (!held_.empty() && held_.front().sample + shortest <= decided) {
        out.push_back(held_.front());
        held_.pop_front();
    }
}

std::optional<std::int64_t> ShortRunFilter::firstHeld() const
{
    if (held_.empty())
        return std::nullopt;
    return held_.front().sample;
}
