#include "platform/system/SystemClock.h"

#include <array>
#include <cerrno>
#include <sys/prctl.h>

namespace {

constexpr long SecondsPerDay = 24 * 60 * 60;
constexpr long SecondsPerHour = 60 * 60;
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// How long before a deadline the sleep ends; the rest is spent reading the clock, so that
// the key changes within a microsecond of its time. A sleep wakes some 30 to 150 us late,
// so the margin covers that; a longer spin buys nothing when idle and, under load, makes
// the scheduler more likely to hand the core to a busy process for a whole time slice.
// keying_bench prints what it gives.
constexpr std::int64_t SpinMargin = 150'000;

timespec toTimespec(std::int64_t nanoseconds)
{
    return {static_cast<time_t>(nanoseconds / NanosecondsPerSecond),
            static_cast<long>(nanoseconds % NanosecondsPerSecond)};
}

// The kernel may otherwise let a sleep overrun by its default slack of 50 us.
void tightenTimerSlack()
{
    thread_local bool tightened = false;
    if (!tightened) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        tightened = true;
    }
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

QString formatted(const char* format, const std::tm& local)
{
    std::array<char, 32> text {};
    const std::size_t length = std::strftime(text.data(), text.size(), format, &local);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(length));
}

} // namespace

double SystemClock::secondsSinceMidnight()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec >= offsetValidUntil_)
        refreshLocalOffset(now.tv_sec);
    const long localSeconds = static_cast<long>(now.tv_sec) + localOffsetSeconds_;
    const long secondOfDay = ((localSeconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    return static_cast<double>(secondOfDay) + static_cast<double>(now.tv_nsec) / 1e9;
}

QString SystemClock::timeOfDay()
{
    return formatted("%H:%M:%S", localNow());
}

QString SystemClock::date()
{
    return formatted("%m-%d-%Y", localNow());
}

std::int64_t SystemClock::monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

void SystemClock::sleepUntil(std::int64_t deadline)
{
    doze(deadline - SpinMargin);
    while (monotonicNanoseconds() < deadline) {
    }
}

void SystemClock::doze(std::int64_t until)
{
    tightenTimerSlack();
    if (until <= monotonicNanoseconds())
        return;
    const timespec wakeAt = toTimespec(until);
    // A signal may cut the sleep short; the time to wake stays where it was.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wakeAt, nullptr) == EINTR) {
    }
}

void SystemClock::refreshLocalOffset(std::time_t now)
{
    // The time zone may have been changed since the last look.
    tzset();
    std::tm local {};
    localtime_r(&now, &local);
    localOffsetSeconds_ = local.tm_gmtoff;
    offsetValidUntil_ = now - (local.tm_min * 60 + local.tm_sec) + SecondsPerHour;
}
