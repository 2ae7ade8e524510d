/*
 * Wraps a POSIX file descriptor, retrying opens, reads and writes that a signal interrupts, and
 * turning other failures into RunTimeError. Each DiskFile adds one to its owner's shared count
 * once it is open and takes one off when it closes, by close() or by the destructor. close() sets
 * the descriptor to -1 first, so every later call finds the file closed.
 */
#include "platform/files/DiskFile.h"

#include "platform/runtime/RunTimeError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int openDescriptor(const QByteArray& nativePath, int flags)
{
    int descriptor;
    do {
        descriptor = ::open(nativePath.constData(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        throw RunTimeError::fromErrno(errno);

    // Linux lets a folder be opened for reading; it is no text file.
    struct stat status {};
    // If fstat fails, status stays zeroed, so S_ISDIR is false and errno is reported; a folder
    // reports EISDIR. The descriptor is closed before throwing because no DiskFile will own it.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int failure = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        throw RunTimeError::fromErrno(failure);
    }
    return descriptor;
}

} // namespace

DiskFile::DiskFile(const QByteArray& nativePath, int flags, std::shared_ptr<int> openFiles)
    : descriptor_(openDescriptor(nativePath, flags)), openFiles_(std::move(openFiles))
{
    // This is reached only after a successful open, so a failed open never enters the count.
    ++*openFiles_;
}

DiskFile::~DiskFile()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        --*openFiles_;
    }
}

void DiskFile::requireOpen() const
{
    if (descriptor_ < 0)
        throw RunTimeError::withNumber(ErrorNumber::PathFileAccessError);
}

std::size_t DiskFile::readChunk(char* buffer, std::size_t capacity)
{
    requireOpen();
    ssize_t count;
    do {
        count = ::read(descriptor_, buffer, capacity);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throw RunTimeError::fromErrno(errno);
    return static_cast<std::size_t>(count);
}

void DiskFile::writeAll(const QByteArray& bytes)
{
    requireOpen();
    const char* next = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t count = ::write(descriptor_, next, left);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw RunTimeError::fromErrno(errno);
        }
        // A short write moves past the bytes already written, and the loop sends the rest.
        next += count;
        left -= static_cast<std::size_t>(count);
    }
}

void DiskFile::close()
{
    if (descriptor_ < 0)
        return;
    const int descriptor = std::exchange(descriptor_, -1);
    --*openFiles_;
    // A delayed write failure (a full disk over the network) shows only here;
    // an interrupted close has still closed the file.
    if (::close(descriptor) != 0 && errno != EINTR)
        throw RunTimeError::fromErrno(errno);
}
