/*
 * Wraps another FileAccess and passes each call straight to it, except replaceWhole, which first
 * asks the start-up record whether the named file may be replaced. When it may not, the error note
 * gets a context naming the file and advice built from where loading stopped and how to mend it. A
 * file-already-exists runtime error is then thrown, so the wrapped file access is never asked to
 * replace it.
 */
#include "core/GuardedFileAccess.h"

#include "core/StartupRecord.h"
#include "core/ErrorNote.h"
#include "platform/runtime/RunTimeError.h"

namespace {

// The platform's error for a file that is there already and is not to be replaced.
RunTimeError fileAlreadyExists()
{
    return RunTimeError::withNumber(ErrorNumber::FileAlreadyExists);
}

} // namespace

GuardedFileAccess::GuardedFileAccess(FileAccess& files, const StartupRecord& record, ErrorNote& errorNote)
    : files_(files), record_(record), errorNote_(errorNote)
{
}

std::unique_ptr<TextReader> GuardedFileAccess::openForReading(const QString& name)
{
    return files_.openForReading(name);
}

std::unique_ptr<TextWriter> GuardedFileAccess::createForWriting(const QString& name)
{
    // A new file never replaces one, so nothing is refused here.
    return files_.createForWriting(name);
}

std::unique_ptr<TextWriter> GuardedFileAccess::replaceWhole(const QString& name)
{
    // The check comes before the inner call, so a refused file is never opened or truncated.
    refuseUnlessLoaded(name);
    return files_.replaceWhole(name);
}

qint64 GuardedFileAccess::fileLength(const QString& name, bool createIfMissing)
{
    return files_.fileLength(name, createIfMissing);
}

QByteArray GuardedFileAccess::nativePath(const QString& name)
{
    return files_.nativePath(name);
}

int GuardedFileAccess::openCount() const
{
    return files_.openCount();
}

void GuardedFileAccess::refuseUnlessLoaded(const QString& name)
{
    if (record_.mayReplace(name))
        return;
    // Both note lines are set before the throw, so the report that catches it can name them.
    errorNote_.setContext(name + QStringLiteral(" not saved: loading stopped before reading it, so it is kept as it is"));
    errorNote_.setAdvice(QStringLiteral("Loading stopped at: ") + record_.whereStopped() + QStringLiteral(". ")
                         + record_.mend());
    throw fileAlreadyExists();
}
