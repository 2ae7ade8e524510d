#pragma once

#include "platform/port/serial/CountedLevelChanges.h"
#include "platform/port/common/DeviceFailureReport.h"
#include "platform/port/common/InputEdgeQueue.h"
#include "platform/port/common/InputEdges.h"
#include "platform/port/common/PortTime.h"
#include "platform/port/serial/SerialDeviceCalls.h"
#include "platform/port/serial/SerialInputLine.h"
#include "platform/runtime/LineSink.h"
#include "platform/runtime/TimingPriority.h"

#include <QString>
#include <atomic>
#include <future>
#include <thread>

// The serial device whose input line a watch follows; it outlives the watch.
struct WatchedSerialDevice {
    SerialDeviceCalls& calls;
    int fd;
    QString path;
    SerialInputLine input;
};

// The input line of a serial device followed by a thread of its own, raised through the
// timing priority: it sleeps in the driver's wait for a change of the line and stamps each
// change when it wakes. Where the driver cannot wait, the thread reads the line once a
// millisecond instead, sleeping between reads, and the user is told once.
class SerialInputWatch : public InputEdges {
public:
    // Reads the start level; a failure is said on the sink and raised. sayPolling is told, on
    // the thread that asks for edges, that the line is read once a millisecond.
    SerialInputWatch(WatchedSerialDevice device, TimingPriority& threadPriority, LineSink say,
                     LineSink sayPolling, NanosecondClock clock, NanosecondSleep sleep);
    // Stops the thread, even from inside the driver's wait, and joins it.
    ~SerialInputWatch() override;
    SerialInputWatch(const SerialInputWatch&) = delete;
    SerialInputWatch& operator=(const SerialInputWatch&) = delete;

    bool startLevel() const override { return startLevel_; }
    // A failed call ends the watch: once the changes before it are returned, this raises it.
    std::optional<InputEdge> nextEdge(std::int64_t deadline) override;

private:
    void run(TimingPriority& threadPriority);
    // Each returns 0 once stopped, or the errno of the call that failed.
    int waitForChanges();
    int pollForChanges();

    WatchedSerialDevice device_;
    DeviceFailureReport report_;
    LineSink sayPolling_;
    NanosecondClock clock_;
    NanosecondSleep sleep_;
    bool startLevel_ = false;
    // The thread's own until it ends:
    CountedLevelChanges changes_{false, 0};
    int lastCount_ = 0; // the driver's count of the line's changes at the last look
    bool driverWaits_ = true;
    std::atomic<bool> stopping_{false};

    // What the thread hands over:
    InputEdgeQueue queue_;
    std::atomic<bool> pollingUnsaid_{false};
    std::promise<void> threadEnds_;
    std::future<void> threadEnded_ = threadEnds_.get_future();

    std::thread thread_;
};
