#include "platform/runtime/PriorityInheritingCondition.h"
#include "platform/runtime/SteadyClock.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr std::int64_t TenSeconds = 10'000'000'000;

TEST(PriorityInheritingCondition, AWaiterWakesWhenTheOtherThreadHandsOver)
{
    PriorityInheritingMutex mutex;
    PriorityInheritingCondition handed;
    bool ready = false;
    std::thread handing([&] {
        {
            const std::lock_guard<PriorityInheritingMutex> lock(mutex);
            ready = true;
        }
        handed.notify_one();
    });
    PriorityInheritingCondition::Lock lock(mutex);
    EXPECT_TRUE(handed.waitUntil(lock, steadyNanoseconds() + TenSeconds, [&] { return ready; }));
    lock.unlock();
    handing.join();
}

// A deadline that has passed, on the monotonic clock or before its start, ends the wait at once
// with what the predicate says.
TEST(PriorityInheritingCondition, ADeadlinePassedEndsTheWaitAtOnce)
{
    PriorityInheritingMutex mutex;
    PriorityInheritingCondition never;
    PriorityInheritingCondition::Lock lock(mutex);
    for (const std::int64_t deadline : {steadyNanoseconds() - 1, std::int64_t{0}, std::int64_t{-5}})
        EXPECT_FALSE(never.waitUntil(lock, deadline, [] { return false; })) << deadline;
    EXPECT_TRUE(never.waitUntil(lock, 0, [] { return true; }));
}

} // namespace
