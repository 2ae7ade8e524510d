#pragma once

#include "tone/ToneEdge.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The element filter's amplitudes looked at one filter length late, when the changes of keying
// around them have been decided: an amplitude is settled when the filter that made it held
// only a mark or only a space. The levels learn from those alone, so that neither the filter's
// rise and fall nor a change not yet decided bias them.
class SettledAmplitudes {
public:
    explicit SettledAmplitudes(std::size_t longest);

    struct Settled {
        double amplitude;
        bool mark;
        // How long the mark or space had lasted there, in filter lengths.
        double lengths;
    };

    // Takes the amplitude at the next index, with the filter's length; gives the settled one,
    // if any, at one length before.
    std::optional<Settled> add(double amplitude, std::int64_t index, std::size_t length);
    // Takes a change as it is decided.
    void change(const ToneEdge& edge);

private:
    std::vector<double> amplitudes_;
    std::optional<std::int64_t> first_;
    // The last changes decided, newest last; a mark never comes before the first one.
    std::vector<ToneEdge> changes_;
    bool forgotten_ = false;
};
