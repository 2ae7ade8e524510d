#include "platform/files/WholeFileWriter.h"

#include "platform/files/Latin1.h"
#include "platform/runtime/RunTimeError.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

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
    const QByteArray tag = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    return folder + '.' + name + '.' + tag + ".tmp";
}

} // namespace

WholeFileWriter::WholeFileWriter(const QByteArray& targetPath, std::shared_ptr<int> openFiles)
    : targetPath_(requireWritableIfPresent(targetPath)),
      temporaryPath_(temporaryPathBeside(targetPath)),
      file_(temporaryPath_, O_WRONLY | O_CREAT | O_EXCL, std::move(openFiles))
{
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
    if (::rename(temporaryPath_.constData(), targetPath_.constData()) != 0)
        throw RunTimeError::fromErrno(errno);
    committed_ = true;
}
