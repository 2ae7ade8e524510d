/*
 * Hands input edges, or a failure errno, from a producer thread to a consumer that waits in take
 * until a deadline.
 */
#include "platform/port/common/InputEdgeQueue.h"


void InputEdgeQueue::push(const InputEdge& edge)
{
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        edges_.push_back(edge);
    }
    arrived_.notify_one();
}

void InputEdgeQueue::fail(int errnoValue)
{
    {
        const std::lock_guard<PriorityInheritingMutex> lock(mutex_);
        failure_ = errnoValue;
    }
    arrived_.notify_one();
}

std::optional<InputEdge> InputEdgeQueue::take(std::int64_t deadline, int& failure)
{
    std::unique_lock<PriorityInheritingMutex> lock(mutex_);
    arrived_.waitUntil(lock, deadline, [this] { return !edges_.empty() || failure_ != 0; });
    // Queued edges come out before any failure; an empty queue returns nothing with failure_,
    // which stays 0 until fail is called.
    if (edges_.empty()) {
        failure = failure_;
        return std::nullopt;
    }
    const InputEdge edge = edges_.front();
    edges_.pop_front();
    return edge;
}
