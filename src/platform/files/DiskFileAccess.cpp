/*
 * Turns program file names into native paths and opens them as Latin-1 text readers and writers
 * over DiskFile. They all share one open-file counter with this object, held by shared pointer, so
 * a reader or writer that outlives this object still has it to update. A drive name goes through
 * the drive map. A name with '/' is used as a native path once its folder exists. A bare name is
 * matched in the working folder.
 */
#include "platform/files/DiskFileAccess.h"

#include "platform/files/DiskFile.h"
#include "platform/files/DrivePaths.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/Latin1.h"
#include "platform/files/LineSplitter.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/files/WholeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

class DiskTextReader : public TextReader {
public:
    DiskTextReader(const QByteArray& nativePath, std::shared_ptr<int> openFiles)
        : file_(nativePath, O_RDONLY, std::move(openFiles)),
          lines_([this](char* buffer, std::size_t capacity) { return file_.readChunk(buffer, capacity); })
    {
    }

    bool atEnd() override { return openLines().atEnd(); }
    QString readLine() override { return openLines().readLine(); }
    void close() override { file_.close(); }

private:
    // Lines still buffered are not served once the file is closed.
    LineSplitter& openLines()
    {
        file_.requireOpen();
        return lines_;
    }

    DiskFile file_;
    LineSplitter lines_;
};

// A new file, never one already there. Should a write fail before anything reached the file,
// the empty file this writer created is removed when it is dropped.
class DiskTextWriter : public TextWriter {
public:
    DiskTextWriter(const QByteArray& nativePath, std::shared_ptr<int> openFiles)
        : path_(nativePath), file_(nativePath, O_WRONLY | O_CREAT | O_EXCL, std::move(openFiles))
    {
    }

    ~DiskTextWriter() override
    {
        struct stat status {};
        // Only an empty file is removed, so a write that fails after earlier writes succeeded
        // leaves the partial file in place.
        if (writeFailed_ && ::stat(path_.constData(), &status) == 0 && status.st_size == 0)
            ::unlink(path_.constData());
    }

    void write(const QString& text) override { append(toLatin1Bytes(text)); }
    void writeLine(const QString& line) override { append(toLatin1Bytes(line) + "\r\n"); }
    void close() override { file_.close(); }

private:
    void append(const QByteArray& bytes)
    {
        try {
            file_.writeAll(bytes);
        } catch (const RunTimeError&) {
            writeFailed_ = true;
            throw;
        }
    }

    QByteArray path_;
    DiskFile file_;
    bool writeFailed_ = false;
};

} // namespace

DiskFileAccess::DiskFileAccess(const QByteArray& workingFolder, DriveMap drives)
    : workingFolder_(workingFolder), drives_(std::move(drives)), openFiles_(std::make_shared<int>(0))
{
}

std::unique_ptr<TextReader> DiskFileAccess::openForReading(const QString& name)
{
    return std::make_unique<DiskTextReader>(nativePathFor(name), openFiles_);
}

std::unique_ptr<TextWriter> DiskFileAccess::createForWriting(const QString& name)
{
    return std::make_unique<DiskTextWriter>(nativePathFor(name), openFiles_);
}

std::unique_ptr<TextWriter> DiskFileAccess::replaceWhole(const QString& name)
{
    return std::make_unique<WholeFileWriter>(nativePathFor(name), openFiles_);
}

qint64 DiskFileAccess::fileLength(const QString& name, bool createIfMissing)
{
    const QByteArray path = nativePathFor(name);
    // Opening first raises the missing-file error, or creates the file under O_CREAT, before stat
    // runs. close() is called explicitly so that a close failure is thrown rather than swallowed
    // by the destructor.
    DiskFile file(path, createIfMissing ? O_RDONLY | O_CREAT : O_RDONLY, openFiles_);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        throw RunTimeError::fromErrno(errno);
    file.close();
    return status.st_size;
}

QByteArray DiskFileAccess::nativePath(const QString& name)
{
    return nativePathFor(name);
}

int DiskFileAccess::openCount() const
{
    return *openFiles_;
}

QByteArray DiskFileAccess::nativePathFor(const QString& name) const
{
    if (ProgramPath::hasDrive(name))
        return nativeFilePath(drives_, name);
    // A folder without a drive names no place.
    if (name.contains(QLatin1Char('\\')))
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    if (name.contains(QLatin1Char('/'))) {
        // For a native path, only the parent folder must exist; the file name is used exactly as
        // given, with no case matching.
        requireFolder(QFile::encodeName(QFileInfo(name).path()));
        return QFile::encodeName(name);
    }
    // A bare name becomes the existing entry that matches it in any case, or the name itself when
    // none does; 'a.txt' opens 'A.TXT' when only that file exists.
    return entryPath(workingFolder_, entryMatching(workingFolder_, name));
}
