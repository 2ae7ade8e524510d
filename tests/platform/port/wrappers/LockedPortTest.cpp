#include "platform/port/wrappers/LockedPort.h"
#include "platform/runtime/SteadyClock.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// A backend that cannot report changes of its input: its status register shows D0 of its data
// register as bit 6, and nothing guards it, as in any backend that LockedPort holds.
class UnguardedLoopback : public PortIo {
public:
    void Out32(std::int16_t, std::int16_t value) override { data_ = value; }
    std::int16_t Inp32(std::int16_t) override { return (data_ & KeyBit) ? 64 : 0; }
    void keyUpEverywhere() override { data_ = 0; }

private:
    std::int16_t data_ = 0;
};

// The input of a port without a watch of its own is read through the lock, once a millisecond,
// while the keying thread writes: never past the lock (ThreadSanitizer sees the race otherwise).
TEST(LockedPort, ReadsAPortWithoutAWatchOfItsOwnThroughItsLock)
{
    UnguardedLoopback backend;
    LockedPort port(backend);
    NormalPriority priority;
    const std::unique_ptr<InputEdges> edges = port.watchInput(889, priority);
    ASSERT_TRUE(edges);
    EXPECT_FALSE(edges->startLevel());
    std::thread keying([&] { port.Out32(888, KeyBit); });
    constexpr std::int64_t TenSeconds = 10'000'000'000;
    const std::optional<InputEdge> edge = edges->nextEdge(steadyNanoseconds() + TenSeconds);
    keying.join();
    ASSERT_TRUE(edge);
    EXPECT_TRUE(edge->mark);
}

// A port whose watch is slow to build, as audio opening its capture device is, and touches
// nothing its writes use. The watch is built until the test lets it finish.
class SlowWatchApartFromWrites : public PortIo {
public:
    void Out32(std::int16_t, std::int16_t value) override { written = value; }
    std::int16_t Inp32(std::int16_t) override { return 0; }
    void keyUpEverywhere() override { written = 0; }
    bool watchesApartFromWrites() const override { return true; }
    std::unique_ptr<InputEdges> watchInput(std::int16_t, TimingPriority&) override
    {
        building.set_value();
        finish.get_future().wait();
        return nullptr;
    }

    std::atomic<int> written{0};
    std::promise<void> building;
    std::promise<void> finish;
};

// A Read started while Stop's last step is keyed must not stretch a mark: the keying thread's
// write goes through while such a watch is still being built.
TEST(LockedPort, WritesGoOnWhileAWatchApartFromThemIsBuilt)
{
    SlowWatchApartFromWrites backend;
    LockedPort port(backend);
    NormalPriority priority;
    std::thread reading([&] { port.watchInput(889, priority); });
    backend.building.get_future().wait();
    std::future<void> keyed = std::async(std::launch::async, [&] { port.Out32(888, KeyBit); });
    const bool wroteMeanwhile = keyed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    backend.finish.set_value();
    reading.join();
    keyed.wait();
    EXPECT_TRUE(wroteMeanwhile);
    EXPECT_EQ(backend.written, KeyBit);
}

} // namespace
