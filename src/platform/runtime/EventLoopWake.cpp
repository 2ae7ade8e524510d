#include "platform/runtime/EventLoopWake.h"

#include "platform/runtime/RunTimeError.h"

#include <cerrno>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace {

int newEventFd()
{
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        throw RunTimeError::fromErrno(errno);
    return fd;
}

} // namespace

EventLoopWake::EventLoopWake(std::function<void()> woken)
    : fd_(newEventFd()), woken_(std::move(woken)), notifier_(fd_, QSocketNotifier::Read)
{
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
        eventfd_t count = 0;
        // Nothing to read is a wake already taken.
        if (eventfd_read(fd_, &count) == 0)
            woken_();
    });
}

EventLoopWake::~EventLoopWake()
{
    notifier_.setEnabled(false);
    ::close(fd_);
}

void EventLoopWake::wake()
{
    // Fails only when the count would overflow: the loop is woken then anyway.
    eventfd_write(fd_, 1);
}
