#include "platform/system/DetachedProgram.h"

#include "platform/runtime/RunTimeError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool isExecutableFile(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.constData(), X_OK) == 0;
}

// Runs in the child between fork and exec, where only async-signal-safe calls may be made.
[[noreturn]] void reportAndExit(int reportPipe)
{
    const int why = errno;
    while (::write(reportPipe, &why, sizeof why) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// The errno the started program's side sent before it ended, or 0 once exec closed the pipe.
int reportedErrno(int reportPipe)
{
    int why = 0;
    ssize_t count = 0;
    while ((count = ::read(reportPipe, &why, sizeof why)) < 0 && errno == EINTR) {
    }
    return count == static_cast<ssize_t>(sizeof why) ? why : 0;
}

} // namespace

QByteArray programOnPath(const QByteArray& name)
{
    for (const QByteArray& folder : qgetenv("PATH").split(':')) {
        // An empty entry would mean the working folder, which is no place to find programs in.
        if (folder.isEmpty())
            continue;
        const QByteArray candidate = folder + '/' + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

void startDetached(const QByteArray& program, const QList<QByteArray>& arguments)
{
    // Built before the fork: the child may not allocate.
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw RunTimeError::fromErrno(errno);
    // The program is started by a child that ends at once, so the program is adopted by the
    // system rather than left for this one to wait for; the pipe closes unread when exec succeeds.
    const pid_t starter = ::fork();
    if (starter == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t started = ::fork();
        if (started > 0)
            ::_exit(0);
        if (started == 0)
            ::execve(program.constData(), argv.data(), environ);
        reportAndExit(report[1]);
    }
    const int forkErrno = errno;
    ::close(report[1]);
    if (starter < 0) {
        ::close(report[0]);
        throw RunTimeError::fromErrno(forkErrno);
    }
    while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {
    }
    const int why = reportedErrno(report[0]);
    ::close(report[0]);
    if (why != 0)
        throw RunTimeError::fromErrno(why);
}
