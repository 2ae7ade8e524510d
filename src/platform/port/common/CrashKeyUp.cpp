#include "platform/port/common/CrashKeyUp.h"

#include "platform/port/common/PortIo.h"

#include <array>
#include <atomic>
#include <ctime>
#include <linux/gpio.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int Free = 0;
constexpr int Filling = -1;

// One watched key line. The action is stored last and cleared first, so the handler never
// acts on a half-written entry; every field is a lock-free atomic, safe to read in a handler.
struct Watched {
    std::atomic<int> action{Free};
    std::atomic<int> fd{-1};
    std::atomic<int> address{0};
    std::atomic<int> value{0};
};

std::array<Watched, 32> watched;
std::atomic<bool> handlersInstalled{false};

constexpr int CrashSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Decimal digits of a non-negative number at the end of the buffer; returns where they start.
char* digitsBefore(char* end, long long number)
{
    do {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return end;
}

// The virtual unit's log line for the key going up and PTT off, built and written without
// allocating.
void appendKeyUpLine(int fd, int address, int value)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    char line[64];
    char* end = line + sizeof line;
    *--end = '\n';
    end = digitsBefore(end, value & ~KeyAndPttBits);
    *--end = ' ';
    end = digitsBefore(end, address);
    *--end = ' ';
    end = digitsBefore(end, nanoseconds);
    const char* start = end;
    const char* stop = line + sizeof line;
    while (start < stop) {
        const ssize_t written = ::write(fd, start, static_cast<std::size_t>(stop - start));
        if (written <= 0)
            return;
        start += written;
    }
}

void keyUp(const Watched& entry)
{
    const int action = entry.action.load(std::memory_order_acquire);
    if (action <= Free)
        return;
    const int fd = entry.fd.load(std::memory_order_relaxed);
    const int value = entry.value.load(std::memory_order_relaxed);
    switch (static_cast<CrashKeyUpAction>(action)) {
    case CrashKeyUpAction::SerialLines: {
        int lines = value;
        ::ioctl(fd, TIOCMBIC, &lines);
        break;
    }
    case CrashKeyUpAction::ParportData: {
        unsigned char data = static_cast<unsigned char>(value & ~KeyAndPttBits);
        ::ioctl(fd, PPWDATA, &data);
        break;
    }
    case CrashKeyUpAction::GpioHandle: {
        gpiohandle_data inactive{};
        ::ioctl(fd, GPIOHANDLE_SET_LINE_VALUES_IOCTL, &inactive);
        break;
    }
    case CrashKeyUpAction::LogLine:
        if (value & KeyAndPttBits)
            appendKeyUpLine(fd, entry.address.load(std::memory_order_relaxed), value);
        break;
    }
}

extern "C" void keyUpAndDie(int signalNumber)
{
    for (const Watched& entry : watched)
        keyUp(entry);
    // SA_RESETHAND has restored the default action and SA_NODEFER lets it act at once.
    ::raise(signalNumber);
}

void installHandlers()
{
    if (handlersInstalled.exchange(true))
        return;
    struct sigaction action {};
    action.sa_handler = keyUpAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int signalNumber : CrashSignals) {
        struct sigaction before {};
        ::sigaction(signalNumber, nullptr, &before);
        if (before.sa_handler != SIG_IGN) // nohup's SIGHUP, say, stays ignored
            ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

CrashKeyUpWatch watchKeyLineOnCrash(CrashKeyUpAction action, int fd, int address, int value)
{
    installHandlers();
    for (std::size_t index = 0; index < watched.size(); ++index) {
        Watched& entry = watched[index];
        int free = Free;
        if (!entry.action.compare_exchange_strong(free, Filling))
            continue;
        entry.fd.store(fd, std::memory_order_relaxed);
        entry.address.store(address, std::memory_order_relaxed);
        entry.value.store(value, std::memory_order_relaxed);
        entry.action.store(static_cast<int>(action), std::memory_order_release);
        return static_cast<CrashKeyUpWatch>(index);
    }
    return Unwatched;
}

void updateKeyLineOnCrash(CrashKeyUpWatch watch, int value)
{
    if (watch != Unwatched)
        watched.at(static_cast<std::size_t>(watch)).value.store(value, std::memory_order_release);
}

void forgetKeyLineOnCrash(CrashKeyUpWatch watch)
{
    if (watch != Unwatched)
        watched.at(static_cast<std::size_t>(watch)).action.store(Free, std::memory_order_release);
}
