/*
 * Tests NetworkQueue's bounds and bookkeeping. Text is held up to TextBound characters, where a
 * message with no text still counts as one, and a message that does not fit whole is refused.
 * Everything held, replies included, stays within ByteBound bytes. Characters are taken one at a
 * time from the front message, each giving back its room, and the message and its reply are popped
 * after. clear names each logger owed an answer once and empties the held bytes.
 */
#include "network/NetworkQueue.h"

#include <gtest/gtest.h>

namespace {

NetworkMessage text(qsizetype characters)
{
    // A message of the given number of 'e's, with no reply and an empty target.
    return NetworkMessage{QByteArray(characters, 'e'), std::nullopt, {}};
}

TEST(NetworkQueue, HoldsUpToItsBoundAndRefusesAMessageThatDoesNotFitWhole)
{
    NetworkQueue queue;
    // An oversized message is refused without any part of it being kept.
    EXPECT_FALSE(queue.push(text(NetworkQueue::TextBound + 1)));
    EXPECT_TRUE(queue.empty());
    ASSERT_TRUE(queue.push(text(NetworkQueue::TextBound - 10)));
    // 11 more characters would overflow by one, while 10 fill the bound exactly.
    EXPECT_FALSE(queue.push(text(11)));
    EXPECT_TRUE(queue.push(text(10)));
    EXPECT_EQ(queue.waiting(), NetworkQueue::TextBound);
    EXPECT_FALSE(queue.push(text(0))) << "an empty message (a bare reply) takes room too";
}

TEST(NetworkQueue, KeyedCharactersGiveBackTheirRoomOneByOne)
{
    NetworkQueue queue;
    ASSERT_TRUE(queue.push(NetworkMessage{"ab", QByteArray("hx\r\n"), {}}));
    ASSERT_TRUE(queue.push(text(0)));
    EXPECT_EQ(queue.takeCharacter(), 'a');
    // One for 'b' and one for the empty message behind it.
    EXPECT_EQ(queue.waiting(), 2);
    EXPECT_EQ(queue.takeCharacter(), 'b');
    EXPECT_FALSE(queue.frontHasMore());
    EXPECT_EQ(queue.front().reply, QByteArray("hx\r\n"));
    queue.popFront();
    // Popping the first message leaves only the empty message's one.
    EXPECT_EQ(queue.waiting(), 1);
    EXPECT_FALSE(queue.frontHasMore());
    queue.popFront();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.waiting(), 0);
}

} // namespace

namespace {

TEST(NetworkQueue, EverythingHeldRepliesIncludedStaysWithinItsByteBound)
{
    NetworkQueue queue;
    const QByteArray longReply(65000, 'r');
    int kept = 0;
    // A logger asks for a long reply before each one-letter text, far more often than fits.
    for (int pair = 0; pair < 2048; ++pair) {
        const bool heldIt = queue.holdReply(HeldReply{longReply, {}});
        EXPECT_LE(queue.heldBytes(), NetworkQueue::ByteBound);
        const std::optional<HeldReply> held = queue.takeHeldReply();
        EXPECT_EQ(held.has_value(), heldIt);
        if (held)
            kept += queue.push(NetworkMessage{"e", QByteArray("h") + held->text + "\r\n", {}}) ? 1 : 0;
        EXPECT_LE(queue.heldBytes(), NetworkQueue::ByteBound);
    }
    // Each kept pair costs Bookkeeping plus one character plus the 65003-byte reply, and the held
    // reply itself is released when taken. So the count kept is ByteBound divided by that total.
    EXPECT_EQ(kept, NetworkQueue::ByteBound / (NetworkQueue::Bookkeeping + 1 + 65003));
    // A reply of ByteBound bytes alone can never be held.
    EXPECT_FALSE(queue.holdReply(HeldReply{QByteArray(NetworkQueue::ByteBound, 'r'), {}}));
    EXPECT_FALSE(queue.takeHeldReply()) << "a reply that does not fit is not held";
}

TEST(NetworkQueue, ClearingSaysOnceForEachLoggerWhoseReplyWasDropped)
{
    NetworkQueue queue;
    const ReplyTarget first{QHostAddress::LocalHost, 1000};
    const ReplyTarget second{QHostAddress::LocalHost, 2000};
    ASSERT_TRUE(queue.push(NetworkMessage{"a", QByteArray("a\r\n"), first}));
    ASSERT_TRUE(queue.push(NetworkMessage{"b", std::nullopt, second}));
    ASSERT_TRUE(queue.push(NetworkMessage{"c", QByteArray("hx\r\n"), first}));
    ASSERT_TRUE(queue.holdReply(HeldReply{"y", second}));
    // first is owed for two messages but is named once. second is named for its held reply.
    EXPECT_EQ(queue.clear(), (std::vector<ReplyTarget>{first, second}));
    // Clearing also drops held replies.
    EXPECT_EQ(queue.heldBytes(), 0);
    EXPECT_TRUE(queue.clear().empty()) << "nothing is left to answer for";
}

} // namespace
