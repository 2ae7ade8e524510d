#pragma once

#include "platform/port/common/InputEdges.h"

#include <cstdint>
#include <utility>
#include <vector>

// Changes of the input line as the tests compare them: each one's stamp and whether it is a mark.
using EdgeList = std::vector<std::pair<std::int64_t, bool>>;

// Every change the watch gives until nextEdge finds none by the deadline.
inline EdgeList edgesUntil(InputEdges& edges, std::int64_t deadline)
{
    EdgeList list;
    while (const std::optional<InputEdge> edge = edges.nextEdge(deadline))
        list.emplace_back(edge->nanoseconds, edge->mark);
    return list;
}
