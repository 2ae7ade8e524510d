#include "tone/SettledAmplitudes.h"

namespace {

// Enough changes to know the keying over two filter lengths; shorter runs are dropped later anyway.
constexpr std::size_t ChangesKept = 4;

} // namespace

SettledAmplitudes::SettledAmplitudes(std::size_t longest)
    : amplitudes_(longest + 1)
{
}

void SettledAmplitudes::change(const ToneEdge& edge)
{
    if (changes_.size() == ChangesKept) {
        changes_.erase(changes_.begin());
        forgotten_ = true;
    }
    changes_.push_back(edge);
}

std::optional<SettledAmplitudes::Settled> SettledAmplitudes::add(double amplitude, std::int64_t index, std::size_t length)
{
    const auto size = static_cast<std::int64_t>(amplitudes_.size());
    amplitudes_[static_cast<std::size_t>(index % size)] = amplitude;
    const auto span = static_cast<std::int64_t>(length);
    if (!first_)
        first_ = index;
    // The filter is full of audio heard at the pitch only one length after it began.
    const std::int64_t at = index - span;
    if (at < *first_ + span)
        return std::nullopt;
    // The filter at `at` summed the samples after at - span: the keying must not change in them.
    const std::int64_t from = at - span + 1;
    // Before the changes kept, the keying is known only while none has been forgotten.
    if (forgotten_ && changes_.front().sample > at)
        return std::nullopt;
    bool mark = false;
    std::int64_t since = 0;
    for (const ToneEdge& edge : changes_) {
        if (edge.sample > at)
            break;
        if (edge.sample > from)
            return std::nullopt;
        mark = edge.mark;
        since = edge.sample;
    }
    return Settled{amplitudes_[static_cast<std::size_t>(at % size)], mark, static_cast<double>(at - since) / static_cast<double>(span)};
}
