#include "network/NetworkQueue.h"

#include <gtest/gtest.h>

namespace {

NetworkMessage text(qsizetype characters)
{
    return NetworkMessage{QByteArray(characters, 'e'), std::nullopt, {}};
}

TEST(NetworkQueue, HoldsUpToItsBoundAndRefusesAMessageThatDoesNotFitWhole)
{
    NetworkQueue queue;
    EXPECT_FALSE(queue.push(text(NetworkQueue::Bound + 1)));
    EXPECT_TRUE(queue.empty());
    ASSERT_TRUE(queue.push(text(NetworkQueue::Bound - 10)));
    EXPECT_FALSE(queue.push(text(11)));
    EXPECT_TRUE(queue.push(text(10)));
    EXPECT_EQ(queue.waiting(), NetworkQueue::Bound);
    EXPECT_FALSE(queue.push(text(0))) << "an empty message (a bare reply) takes room too";
}

TEST(NetworkQueue, KeyedCharactersGiveBackTheirRoomOneByOne)
{
    NetworkQueue queue;
    ASSERT_TRUE(queue.push(NetworkMessage{"ab", QByteArray("hx\r\n"), {}}));
    ASSERT_TRUE(queue.push(text(0)));
    EXPECT_EQ(queue.takeCharacter(), 'a');
    EXPECT_EQ(queue.waiting(), 2);
    EXPECT_EQ(queue.takeCharacter(), 'b');
    EXPECT_FALSE(queue.frontHasMore());
    EXPECT_EQ(queue.front().reply, QByteArray("hx\r\n"));
    queue.popFront();
    EXPECT_EQ(queue.waiting(), 1);
    EXPECT_FALSE(queue.frontHasMore());
    queue.popFront();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.waiting(), 0);
}

} // namespace
