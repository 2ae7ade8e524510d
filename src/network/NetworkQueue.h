#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <algorithm>
#include <deque>
#include <optional>

// Where a reply goes: the address and port of the request that asked for it.
struct ReplyTarget {
    QHostAddress address;
    quint16 port = 0;
};

// A text from the network and what to send back once it has been keyed.
struct NetworkMessage {
    QByteArray text;
    std::optional<QByteArray> reply;
    ReplyTarget replyTo;
};

// The texts waiting to be keyed, oldest first, with the position reached in the first. Bounded:
// at most Bound characters wait at any time (each message counts at least one), so nothing can
// pile up to be keyed long after it was sent; a message that does not fit whole is refused.
class NetworkQueue {
public:
    // About a minute and a half of Morse at 25 WPM.
    static constexpr qsizetype Bound = 2048;

    // False, with nothing kept, when the message does not fit in the room left.
    bool push(NetworkMessage message);
    bool empty() const { return messages_.empty(); }
    // The characters waiting, counted as the bound counts them.
    qsizetype waiting() const { return waiting_; }
    void clear();

    // The first message and the next of its characters to key; only while not empty.
    const NetworkMessage& front() const { return messages_.front(); }
    bool frontHasMore() const { return position_ < messages_.front().text.size(); }
    char takeCharacter();
    // Drops the first message, once every character of it has been taken.
    void popFront();

private:
    static qsizetype weight(const NetworkMessage& message) { return std::max<qsizetype>(1, message.text.size()); }

    std::deque<NetworkMessage> messages_;
    qsizetype position_ = 0;
    qsizetype waiting_ = 0;
};
