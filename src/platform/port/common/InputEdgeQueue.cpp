#include "platform/port/common/InputEdgeQueue.h"

#include <chrono>

void InputEdgeQueue::push(const InputEdge& edge)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        edges_.push_back(edge);
    }
    arrived_.notify_one();
}

void InputEdgeQueue::fail(int errnoValue)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failure_ = errnoValue;
    }
    arrived_.notify_one();
}

std::optional<InputEdge> InputEdgeQueue::take(std::int64_t deadline, int& failure)
{
    // steady_clock is CLOCK_MONOTONIC on Linux.
    const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(deadline)};
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_until(lock, until, [this] { return !edges_.empty() || failure_ != 0; });
    if (edges_.empty()) {
        failure = failure_;
        return std::nullopt;
    }
    const InputEdge edge = edges_.front();
    edges_.pop_front();
    return edge;
}
