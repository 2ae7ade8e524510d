#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <deque>
#include <optional>
#include <vector>

// Where a reply goes: the address and port of the request that asked for it.
struct ReplyTarget {
    QHostAddress address;
    quint16 port = 0;

    bool operator==(const ReplyTarget& other) const { return address == other.address && port == other.port; }
};

// A text from the network and what to send back once it has been keyed.
struct NetworkMessage {
    QByteArray text;
    std::optional<QByteArray> reply;
    ReplyTarget replyTo;
};

// A reply asked for ahead of the text it follows.
struct HeldReply {
    QByteArray text;
    ReplyTarget to;
};

// Everything held from loggers: the texts waiting to be keyed, oldest first, with the position
// reached in the first, their replies, and the reply held for the next text. Bounded twice, so
// that nothing piles up to be keyed long after it was sent and no flood can take the memory: at
// most TextBound characters wait (each message counts at least one), and everything held, reply
// texts and bookkeeping included, stays within ByteBound. What does not fit whole is refused.
class NetworkQueue {
public:
    // About a minute and a half of Morse at 25 WPM.
    static constexpr qsizetype TextBound = 2048;
    static constexpr qsizetype ByteBound = 1 << 20;
    // What a message or a held reply costs beyond its bytes, more than its containers take.
    static constexpr qsizetype Bookkeeping = 128;

    // False, with nothing kept, when the message does not fit in the room left.
    bool push(NetworkMessage message);
    // Holds the reply for the next text, in place of one held before; false, with the one held
    // before dropped, when it does not fit.
    bool holdReply(HeldReply reply);
    std::optional<HeldReply> takeHeldReply();

    bool empty() const { return messages_.empty(); }
    // The characters waiting, counted as the text bound counts them.
    qsizetype waiting() const { return waiting_; }
    // Everything held, counted as the byte bound counts it.
    qsizetype heldBytes() const { return heldBytes_; }
    // Drops everything held; gives where each reply dropped was to go, once per place.
    std::vector<ReplyTarget> clear();

    // The first message and the next of its characters to key; only while not empty.
    const NetworkMessage& front() const { return messages_.front(); }
    bool frontHasMore() const { return position_ < messages_.front().text.size(); }
    char takeCharacter();
    // Drops the first message, once every character of it has been taken.
    void popFront();

private:
    static qsizetype weight(const NetworkMessage& message);
    static qsizetype bytes(const NetworkMessage& message);
    static qsizetype bytes(const HeldReply& reply) { return Bookkeeping + reply.text.size(); }

    std::deque<NetworkMessage> messages_;
    std::optional<HeldReply> heldReply_;
    qsizetype position_ = 0;
    qsizetype waiting_ = 0;
    qsizetype heldBytes_ = 0;
};
