#include "platform/files/WholeFileWriter.h"

#include "platform/files/Latin1.h"
#include "platform/runtime/RunTimeError.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// "." + the file's name + "." + 16 hexadecimal digits + ".tmp"
constexpr int TagDigits = 16;
// As the system gives up following links.
constexpr int MostLinksFollowed = 40;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// The file a path stands for: a symbolic link followed to its target, which need not exist yet.
QByteArray followedLinks(QByteArray path)
{
    for (int links = 0; links < MostLinksFollowed; ++links) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0)
            throw RunTimeError::fromErrno(errno);
        const QByteArray link(target, length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    throw RunTimeError::fromErrno(ELOOP);
}

const QByteArray& requireWritableIfPresent(const QByteArray& targetPath)
{
    // Renaming would replace even a read-only file; it must fail as overwriting it would.
    if (::access(targetPath.constData(), W_OK) != 0 && errno != ENOENT)
        throw RunTimeError::fromErrno(errno);
    return targetPath;
}

// A hidden name beside the target, unique enough that creating it exclusively succeeds.
QByteArray temporaryPathBeside(const QByteArray& targetPath)
{
    const qsizetype slash = targetPath.lastIndexOf('/');
    const QByteArray folder = targetPath.left(slash + 1);
    const QByteArray name = targetPath.mid(slash + 1);
    const QByteArray tag =
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(TagDigits, '0');
    return folder + '.' + name + '.' + tag + ".tmp";
}

// A system call again while a signal interrupts it.
template <typename Call>
int retried(Call call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

void ReplaceCalls::flush(const QByteArray& path)
{
    const int descriptor = retried([&path] { return ::open(path.constData(), O_RDONLY | O_CLOEXEC); });
    if (descriptor < 0)
        throw RunTimeError::fromErrno(errno);
    const int result = retried([descriptor] { return ::fsync(descriptor); });
    const int failure = errno;
    ::close(descriptor);
    // A file system that cannot flush (EINVAL) has nothing to send.
    if (result != 0 && failure != EINVAL)
        throw RunTimeError::fromErrno(failure);
}

void ReplaceCalls::rename(const QByteArray& from, const QByteArray& to)
{
    if (::rename(from.constData(), to.constData()) != 0)
        throw RunTimeError::fromErrno(errno);
}

ReplaceCalls& ReplaceCalls::disk()
{
    static ReplaceCalls calls;
    return calls;
}

WholeFileWriter::WholeFileWriter(const QByteArray& targetPath, std::shared_ptr<int> openFiles, ReplaceCalls& calls)
    : targetPath_(requireWritableIfPresent(followedLinks(targetPath))),
      temporaryPath_(temporaryPathBeside(targetPath_)),
      file_(temporaryPath_, O_WRONLY | O_CREAT | O_EXCL, std::move(openFiles)),
      calls_(calls)
{
    struct stat status {};
    // The new version keeps the permissions of the old.
    if (::stat(targetPath_.constData(), &status) == 0
        && ::chmod(temporaryPath_.constData(), status.st_mode & 07777) != 0) {
        const int failure = errno;
        ::unlink(temporaryPath_.constData());
        throw RunTimeError::fromErrno(failure);
    }
}

WholeFileWriter::~WholeFileWriter()
{
    if (!committed_)
        ::unlink(temporaryPath_.constData());
}

void WholeFileWriter::write(const QString& text)
{
    file_.writeAll(toLatin1Bytes(text));
}

void WholeFileWriter::writeLine(const QString& line)
{
    file_.writeAll(toLatin1Bytes(line) + "\r\n");
}

void WholeFileWriter::close()
{
    if (std::exchange(closed_, true))
        return;
    file_.close();
    calls_.flush(temporaryPath_);
    calls_.rename(temporaryPath_, targetPath_);
    committed_ = true;
    // The new version is in place even should this fail; the failure is still reported, as
    // the change might not outlast a power loss.
    calls_.flush(folderOf(targetPath_));
}

void WholeFileWriter::removeLeftovers(const QByteArray& folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.[0-9a-f]{%1}\\.tmp$").arg(TagDigits));
    DIR* entries = ::opendir(folder.constData());
    if (entries == nullptr)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        const QByteArray path = folder + '/' + name;
        struct stat status {};
        if (ours.match(QString::fromLatin1(name)).hasMatch() && ::lstat(path.constData(), &status) == 0
            && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(entries);
}
