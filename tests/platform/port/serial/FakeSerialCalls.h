#pragma once

#include "platform/port/serial/SerialDeviceCalls.h"

#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sys/ioctl.h>
#include <thread>
#include <utility>

constexpr int SerialDeviceFd = 7;

// One serial device as the tests see it: its modem lines and the driver's counts of their
// changes, its HUPCL setting, what the crash handler would lower, every call made on it in
// order, and the monotonic clock. A watch's thread calls in too, so its helpers hold the mutex;
// a test without a watch may use the fields directly.
struct FakeSerialDevice {
    int lines = TIOCM_DTR | TIOCM_RTS; // the driver raises both as it opens
    ModemLineCounts counts;
    bool hangUpOnClose = false; // as an earlier program may have left it
    bool open = false;
    int crashLines = 0; // lowered on a crash signal; 0 for none
    QStringList calls;
    int openError = 0;
    // When set, the calls after open fail with it: every one, or those whose names begin with
    // failingCall ("count" and "wait" for the calls that watch the input lines).
    int failingCallError = 0;
    QString failingCall;

    std::int64_t now = 0;
    // The thread in waitForLineChange, the lines it waits for and their counts when it began.
    std::optional<std::thread::id> waiter;
    int waitedLines = 0;
    ModemLineCounts waitBegan;
    // The deadline of a sleep under way.
    std::optional<std::int64_t> sleepingUntil;
    bool interrupted = false;

    std::mutex mutex;
    std::condition_variable changed;

    // The driver's count of one input line's changes.
    static int ModemLineCounts::*countOf(int line)
    {
        return line == TIOCM_DSR ? &ModemLineCounts::dsr
               : line == TIOCM_CAR ? &ModemLineCounts::dcd
                                   : &ModemLineCounts::cts;
    }

    // The line goes over to its other level, once or more, at the time given.
    void toggle(int line, std::int64_t at, int times = 1)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            for (int change = 0; change < times; ++change)
                flip(line, at);
        }
        changed.notify_all();
    }
    void flip(int line, std::int64_t at)
    {
        now = at;
        lines ^= line;
        ++(counts.*countOf(line));
    }
    // A line that changes, at the time given, just after the next read of the lines.
    struct LateChange {
        int line;
        std::int64_t at;
    };
    std::optional<LateChange> changeAfterNextRead;
    // Calls from now on fail with the error: those whose names begin with the call's name, or all.
    void failFromNow(int error, const QString& call = {})
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            failingCallError = error;
            failingCall = call;
        }
        changed.notify_all();
    }
    void setTime(std::int64_t at)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            now = at;
        }
        changed.notify_all();
    }
    std::int64_t clock()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return now;
    }
    // Returns once the clock reaches the deadline or interruptWait cuts the sleep short.
    void sleepUntil(std::int64_t deadline)
    {
        std::unique_lock<std::mutex> lock(mutex);
        sleepingUntil = deadline;
        changed.notify_all();
        changed.wait(lock, [&] { return now >= deadline || interrupted; });
        interrupted = false;
        sleepingUntil.reset();
    }
    // Returns once a thread is in a wait that nothing has ended yet.
    void awaitWaiter()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return waiter && !waitEnds(); });
    }
    // The deadline of a sleep, once a thread sleeps towards one still ahead.
    std::int64_t awaitSleep()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return sleepingUntil && *sleepingUntil > now; });
        return *sleepingUntil;
    }
    // The error that the call fails with, or 0.
    int failureOf(const QString& call) const
    {
        const bool fails = failingCall.isEmpty() || call.startsWith(failingCall);
        return fails ? failingCallError : 0;
    }
    // What ends a wait under way: a change of a line it waits for, a failure or an interrupt.
    bool waitEnds() const
    {
        for (const int line : {TIOCM_CTS, TIOCM_DSR, TIOCM_CAR})
            if ((waitedLines & line) && waitBegan.*countOf(line) != counts.*countOf(line))
                return true;
        return interrupted || failureOf(QStringLiteral("wait")) != 0;
    }
};

class FakeSerialCalls : public SerialDeviceCalls {
public:
    explicit FakeSerialCalls(FakeSerialDevice& device) : device_(device) {}

    int open(const QByteArray& path, int& fd) override
    {
        const std::lock_guard<std::mutex> lock(device_.mutex);
        device_.calls.append(QStringLiteral("open ") + QString::fromLocal8Bit(path));
        if (device_.openError)
            return device_.openError;
        device_.open = true;
        fd = SerialDeviceFd;
        return 0;
    }
    int dropLinesAtClose(int fd) override
    {
        return call(QStringLiteral("dropLinesAtClose"), fd, [&] { device_.hangUpOnClose = true; });
    }
    int raiseLines(int fd, int lines) override
    {
        return call(QStringLiteral("raise %1").arg(lines), fd, [&] { device_.lines |= lines; });
    }
    int lowerLines(int fd, int lines) override
    {
        return call(QStringLiteral("lower %1").arg(lines), fd, [&] { device_.lines &= ~lines; });
    }
    int readLines(int fd, int& lines) override
    {
        return call(QStringLiteral("read"), fd, [&] {
            lines = device_.lines;
            if (const auto change = std::exchange(device_.changeAfterNextRead, std::nullopt))
                device_.flip(change->line, change->at);
        });
    }
    int countLineChanges(int fd, ModemLineCounts& counts) override
    {
        return call(QStringLiteral("count"), fd, [&] { counts = device_.counts; });
    }
    // As the driver's: blocks until a line waited for changes after the wait began.
    int waitForLineChange(int fd, int lines) override
    {
        std::unique_lock<std::mutex> lock(device_.mutex);
        EXPECT_EQ(fd, SerialDeviceFd);
        if (const int error = device_.failureOf(QStringLiteral("wait")))
            return error;
        device_.waiter = std::this_thread::get_id();
        device_.waitBegan = device_.counts;
        device_.waitedLines = lines;
        device_.changed.notify_all();
        device_.changed.wait(lock, [&] { return device_.waitEnds(); });
        device_.waiter.reset();
        if (std::exchange(device_.interrupted, false))
            return EINTR;
        return device_.failureOf(QStringLiteral("wait"));
    }
    // As a signal: it cuts short only a wait or sleep under way on that thread.
    void interruptWait(std::thread& waiter) override
    {
        {
            const std::lock_guard<std::mutex> lock(device_.mutex);
            const bool waits = device_.waiter == waiter.get_id();
            if (waits || device_.sleepingUntil)
                device_.interrupted = true;
        }
        device_.changed.notify_all();
    }
    void lowerLinesOnCrash(int fd, int lines) override
    {
        const std::lock_guard<std::mutex> lock(device_.mutex);
        EXPECT_EQ(fd, SerialDeviceFd);
        device_.calls.append(QStringLiteral("lowerOnCrash %1").arg(lines));
        device_.crashLines = lines;
    }
    void forgetLinesOnCrash() override
    {
        const std::lock_guard<std::mutex> lock(device_.mutex);
        device_.calls.append(QStringLiteral("forgetOnCrash"));
        device_.crashLines = 0;
    }
    void close(int fd) override
    {
        const std::lock_guard<std::mutex> lock(device_.mutex);
        EXPECT_EQ(fd, SerialDeviceFd);
        device_.calls.append(QStringLiteral("close"));
        device_.open = false;
    }

private:
    template <typename Effect>
    int call(const QString& name, int fd, Effect effect)
    {
        const std::lock_guard<std::mutex> lock(device_.mutex);
        EXPECT_EQ(fd, SerialDeviceFd);
        EXPECT_TRUE(device_.open) << name.toStdString() << " on a closed device";
        device_.calls.append(name);
        if (const int error = device_.failureOf(name))
            return error;
        effect();
        return 0;
    }

    FakeSerialDevice& device_;
};
