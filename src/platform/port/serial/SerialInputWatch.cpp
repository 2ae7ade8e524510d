#include "platform/port/serial/SerialInputWatch.h"

#include "platform/port/common/PolledInputEdges.h"

#include <cerrno>
#include <chrono>
#include <utility>

namespace {

// The driver has no wait for a change of the modem lines, or no count of them (some USB
// adapters); 515 is the kernel's ENOIOCTLCMD, which can leak out of a driver.
bool driverCannotWait(int error)
{
    constexpr int NoIoctlCommand = 515;
    return error == EINVAL || error == ENOTTY || error == NoIoctlCommand || error == EIO;
}

// How long the destructor gives the thread to leave its wait before interrupting it again.
constexpr std::chrono::milliseconds InterruptRepeat{1};

} // namespace

SerialInputWatch::SerialInputWatch(WatchedSerialDevice device, TimingPriority& threadPriority, LineSink say,
                                   LineSink sayPolling, NanosecondClock clock, NanosecondSleep sleep)
    : device_(std::move(device)),
      report_(std::move(say)),
      sayPolling_(std::move(sayPolling)),
      clock_(std::move(clock)),
      sleep_(std::move(sleep))
{
    const QString what = QStringLiteral("cannot watch %1").arg(device_.path);
    // The count before the level, as at every wake.
    ModemLineCounts counts;
    if (const int error = device_.calls.countLineChanges(device_.fd, counts)) {
        if (!driverCannotWait(error))
            report_.raise(what, error);
        driverWaits_ = false;
    }
    int lines = 0;
    if (const int error = device_.calls.readLines(device_.fd, lines))
        report_.raise(what, error);
    startLevel_ = device_.input.markIn(lines);
    lastCount_ = device_.input.changesIn(counts);
    changes_ = CountedLevelChanges(startLevel_, lastCount_);
    thread_ = std::thread([this, &threadPriority] { run(threadPriority); });
}

SerialInputWatch::~SerialInputWatch()
{
    stopping_ = true;
    // An interrupt sent just before the thread enters the wait is lost, so it is sent again
    // until the thread has ended.
    while (threadEnded_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        device_.calls.interruptWait(thread_);
        threadEnded_.wait_for(InterruptRepeat);
    }
    thread_.join();
}

std::optional<InputEdge> SerialInputWatch::nextEdge(std::int64_t deadline)
{
    int failure = 0;
    const std::optional<InputEdge> edge = queue_.take(deadline, failure);
    if (pollingUnsaid_.exchange(false))
        sayPolling_(QStringLiteral("velkor: %1 cannot report changes of its input line; it is read once a "
                                   "millisecond instead")
                        .arg(device_.path));
    if (failure)
        report_.raise(QStringLiteral("cannot watch %1").arg(device_.path), failure);
    return edge;
}

void SerialInputWatch::run(TimingPriority& threadPriority)
{
    threadPriority.raiseCallingThread();
    int error = driverWaits_ ? waitForChanges() : 0;
    if (!driverWaits_) {
        pollingUnsaid_ = true;
        error = pollForChanges();
    }
    if (error)
        queue_.fail(error);
    threadEnds_.set_value();
}

int SerialInputWatch::waitForChanges()
{
    bool waited = false;
    while (!stopping_) {
        // A change after the last look and before the wait begins would not end the wait: the
        // count read just before it shows such a change, leaving blind only the moment until the
        // wait begins (and the count finds that one at the next wake).
        ModemLineCounts counts;
        int error = device_.calls.countLineChanges(device_.fd, counts);
        std::int64_t lookedAt = clock_();
        if (!error && device_.input.changesIn(counts) == lastCount_) {
            error = device_.calls.waitForLineChange(device_.fd, device_.input.line);
            lookedAt = clock_();
            if (error == EINTR)
                continue;
            waited = waited || !error;
            if (!error)
                error = device_.calls.countLineChanges(device_.fd, counts);
        }
        if (error && !waited && driverCannotWait(error)) {
            driverWaits_ = false;
            return 0;
        }
        int lines = 0;
        if (!error)
            error = device_.calls.readLines(device_.fd, lines);
        if (error)
            return error;
        lastCount_ = device_.input.changesIn(counts);
        // Changes learned of only from the count, those the line made between two looks, carry
        // the stamp of the look that found them: each happened at or before it, after the
        // previous look.
        for (const bool mark : changes_.since(lastCount_, device_.input.markIn(lines)))
            queue_.push(InputEdge{lookedAt, mark});
    }
    return 0;
}

int SerialInputWatch::pollForChanges()
{
    constexpr std::int64_t Period = PolledInputEdges::PollNanoseconds;
    bool level = changes_.level();
    std::int64_t deadline = clock_();
    while (!stopping_) {
        deadline += Period;
        sleep_(deadline);
        if (stopping_)
            break;
        int lines = 0;
        if (const int error = device_.calls.readLines(device_.fd, lines))
            return error;
        const std::int64_t readAt = clock_();
        if (device_.input.markIn(lines) != level) {
            level = !level;
            queue_.push(InputEdge{readAt, level});
        }
        // A read made late skips the reads it missed rather than catching up on them.
        if (deadline + Period <= readAt)
            deadline = readAt;
    }
    return 0;
}
