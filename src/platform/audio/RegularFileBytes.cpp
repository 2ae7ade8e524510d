#include "platform/audio/RegularFileBytes.h"

#include "platform/runtime/RunTimeError.h"

#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("an unknown kind of file");
}

void refuseUnlessRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return;
    QString why = kindOf(mode) + QStringLiteral(", not a regular file");
    if (S_ISCHR(mode))
        why += QStringLiteral("; a sound card is heard with device=");
    throw RunTimeError(ErrorNumber::PathFileAccessError, why);
}

} // namespace

RegularFileBytes::RegularFileBytes(const QByteArray& nativePath)
{
    // Looked at before it is opened, as opening a device may act on it (a serial line raises DTR).
    struct stat status {};
    if (::stat(nativePath.constData(), &status) != 0)
        throw RunTimeError::fromErrno(errno);
    refuseUnlessRegular(status.st_mode);
    // Non-blocking, so that a FIFO put there since never holds the opening up; it is then
    // refused as well. A regular file's reads ignore the flag.
    do {
        descriptor_ = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0)
        throw RunTimeError::fromErrno(errno);
    const bool looked = ::fstat(descriptor_, &status) == 0;
    const int failure = errno;
    if (looked && S_ISREG(status.st_mode))
        return;
    ::close(descriptor_);
    if (!looked)
        throw RunTimeError::fromErrno(failure);
    refuseUnlessRegular(status.st_mode);
}

RegularFileBytes::~RegularFileBytes()
{
    ::close(descriptor_);
}

std::size_t RegularFileBytes::read(char* into, std::size_t most)
{
    for (;;) {
        const ssize_t got = ::read(descriptor_, into, most);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw RunTimeError::fromErrno(errno);
    }
}
