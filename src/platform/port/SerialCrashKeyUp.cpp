#include "platform/port/SerialCrashKeyUp.h"

#include <csignal>
#include <sys/ioctl.h>

namespace {

// Written only outside the handler; the handler reads them once each.
volatile std::sig_atomic_t crashFd = -1;
volatile std::sig_atomic_t crashLines = 0;
bool handlersInstalled = false;

constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGINT};

// Only async-signal-safe calls: ioctl and raise.
extern "C" void lowerLinesAndDie(int signalNumber)
{
    const int fd = crashFd;
    int lines = crashLines;
    if (fd >= 0)
        ::ioctl(fd, TIOCMBIC, &lines);
    // SA_RESETHAND has restored the default action and SA_NODEFER lets it act at once.
    ::raise(signalNumber);
}

void installHandlers()
{
    struct sigaction action {};
    action.sa_handler = lowerLinesAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int signalNumber : CrashSignals)
        ::sigaction(signalNumber, &action, nullptr);
    handlersInstalled = true;
}

} // namespace

void lowerSerialLinesOnCrash(int fd, int lines)
{
    crashFd = -1; // never a new fd with the old lines
    crashLines = lines;
    crashFd = fd;
    if (!handlersInstalled)
        installHandlers();
}

void forgetSerialLinesOnCrash()
{
    crashFd = -1;
}
