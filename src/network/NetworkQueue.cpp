/*
 * Keeps a bounded queue of network texts and one held reply, with two running totals. waiting_
 * counts characters by weight, and heldBytes_ counts text and reply bytes plus Bookkeeping for
 * each item. push and holdReply check for room before adding anything. takeCharacter and popFront
 * give weight back as keying proceeds, and clear resets everything at once.
 */
#include "network/NetworkQueue.h"

#include <algorithm>
#include <utility>

qsizetype NetworkQueue::weight(const NetworkMessage& message)
{
    // An empty text still weighs one, so a flood of empty datagrams still fills the text bound.
    return std::max<qsizetype>(1, message.text.size());
}

qsizetype NetworkQueue::bytes(const NetworkMessage& message)
{
    return Bookkeeping + message.text.size() + (message.reply ? message.reply->size() : 0);
}

bool NetworkQueue::push(NetworkMessage message)
{
    // The check subtracts the total from the bound rather than adding to it. For example, with
    // 2040 waiting, a 10-character text fails because 10 > 8.
    if (weight(message) > TextBound - waiting_ || bytes(message) > ByteBound - heldBytes_)
        return false;
    waiting_ += weight(message);
    heldBytes_ += bytes(message);
    messages_.push_back(std::move(message));
    return true;
}

bool NetworkQueue::holdReply(HeldReply reply)
{
    // The old reply is dropped first so that its bytes are returned and the new one is measured
    // against the room left.
    takeHeldReply();
    if (bytes(reply) > ByteBound - heldBytes_)
        return false;
    heldBytes_ += bytes(reply);
    heldReply_ = std::move(reply);
    return true;
}

std::optional<HeldReply> NetworkQueue::takeHeldReply()
{
    std::optional<HeldReply> reply = std::exchange(heldReply_, std::nullopt);
    if (reply)
        heldBytes_ -= bytes(*reply);
    return reply;
}

std::vector<ReplyTarget> NetworkQueue::clear()
{
    std::vector<ReplyTarget> targets;
    const auto note = [&targets](const ReplyTarget& to) {
        // Each target is kept once, in the order it is first met.
        if (std::find(targets.begin(), targets.end(), to) == targets.end())
            targets.push_back(to);
    };
    for (const NetworkMessage& message : messages_)
        if (message.reply)
            note(message.replyTo);
    if (heldReply_)
        note(heldReply_->to);
    // Swapping with an empty deque releases the deque's storage, not only its elements.
    std::deque<NetworkMessage>().swap(messages_);
    heldReply_.reset();
    position_ = 0;
    waiting_ = 0;
    heldBytes_ = 0;
    return targets;
}

char NetworkQueue::takeCharacter()
{
    // Each character taken returns one unit of its message's weight.
    --waiting_;
    return messages_.front().text.at(position_++);
}

void NetworkQueue::popFront()
{
    // Each character taken gave back one; the rest of the message's weight goes now (an empty
    // message's one).
    waiting_ -= weight(messages_.front()) - position_;
    heldBytes_ -= bytes(messages_.front());
    messages_.pop_front();
    position_ = 0;
}
