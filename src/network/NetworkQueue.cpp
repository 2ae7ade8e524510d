#include "network/NetworkQueue.h"

#include <utility>

bool NetworkQueue::push(NetworkMessage message)
{
    if (weight(message) > Bound - waiting_)
        return false;
    waiting_ += weight(message);
    messages_.push_back(std::move(message));
    return true;
}

void NetworkQueue::clear()
{
    messages_.clear();
    position_ = 0;
    waiting_ = 0;
}

char NetworkQueue::takeCharacter()
{
    --waiting_;
    return messages_.front().text.at(position_++);
}

void NetworkQueue::popFront()
{
    // Each character taken gave back one; the rest of the message's weight goes now (an empty
    // message's one).
    waiting_ -= weight(messages_.front()) - position_;
    messages_.pop_front();
    position_ = 0;
}
