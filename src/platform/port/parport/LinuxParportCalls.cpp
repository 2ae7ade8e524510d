/*
 * Carries out each ppdev call on a descriptor with open(2) and the PP ioctls, returning 0 or the
 * errno the failing call left. It also keeps one crash watch per descriptor in crashWatches_: the
 * first writeDataOnCrash for a descriptor starts a watch, later calls update its byte, and
 * forgetDataOnCrash or the destructor drops it.
 */
#include "platform/port/parport/LinuxParportCalls.h"

#include "platform/port/common/TimeLeft.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

LinuxParportCalls::~LinuxParportCalls()
{
    // Drops each watch still held before the map itself goes away.
    for (const auto& [fd, watch] : crashWatches_)
        forgetKeyLineOnCrash(watch);
}

int LinuxParportCalls::open(const QByteArray& path, int& fd)
{
    fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    return fd < 0 ? errno : 0;
}

int LinuxParportCalls::claim(int fd)
{
    return ::ioctl(fd, PPCLAIM) < 0 ? errno : 0;
}

int LinuxParportCalls::writeData(int fd, unsigned char byte)
{
    return ::ioctl(fd, PPWDATA, &byte) < 0 ? errno : 0;
}

int LinuxParportCalls::readStatus(int fd, unsigned char& status)
{
    return ::ioctl(fd, PPRSTATUS, &status) < 0 ? errno : 0;
}

// Claiming the port has enabled its interrupt (control bit 4, which PPWCONTROL cannot reach);
// ppdev counts the interrupts and shows the descriptor readable while the count is not 0.
int LinuxParportCalls::waitForInterrupt(int fd, std::int64_t deadline, bool& interrupted)
{
    // ppoll ends with EINTR when a signal arrives; the loop then waits again, taking the time left
    // afresh so the deadline stays where it was.
    for (;;) {
        pollfd watched{fd, POLLIN, 0};
        const timespec timeout = timeLeftUntil(deadline);
        const int result = ::ppoll(&watched, 1, &timeout, nullptr);
        if (result >= 0) {
            // A result of 0 means the time ran out, so interrupted stays false; it is true only
            // when the descriptor showed POLLIN.
            interrupted = result > 0 && (watched.revents & POLLIN);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int LinuxParportCalls::clearInterrupts(int fd)
{
    // PPCLRIRQ writes the number of interrupts it cleared into count, which is not used further.
    int count = 0;
    return ::ioctl(fd, PPCLRIRQ, &count) < 0 ? errno : 0;
}

void LinuxParportCalls::writeDataOnCrash(int fd, unsigned char lastWritten)
{
    const auto watched = crashWatches_.find(fd);
    if (watched != crashWatches_.end())
        updateKeyLineOnCrash(watched->second, lastWritten);
    else
        crashWatches_[fd] = watchKeyLineOnCrash(CrashKeyUpAction::ParportData, fd, 0, lastWritten);
}

void LinuxParportCalls::forgetDataOnCrash(int fd)
{
    const auto watched = crashWatches_.find(fd);
    if (watched == crashWatches_.end())
        return;
    forgetKeyLineOnCrash(watched->second);
    crashWatches_.erase(watched);
}

void LinuxParportCalls::release(int fd)
{
    ::ioctl(fd, PPRELEASE);
}

void LinuxParportCalls::close(int fd)
{
    ::close(fd);
}
