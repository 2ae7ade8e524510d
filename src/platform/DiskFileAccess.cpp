/*
 * Maps the program's file names to native paths and opens them as Latin-1 text readers and writers
 * over DiskFile. Each reader and writer shares the openFiles_ counter through a shared_ptr, and
 * openCount reports that counter. Names containing '\' are refused. Names with '/' are used as
 * native paths once their folder is checked. Bare names are matched in the working folder with
 * case ignored.
 */
#include "platform/DiskFileAccess.h"

#include "platform/DiskFile.h"
#include "platform/Latin1.h"
#include "platform/LineSplitter.h"
#include "platform/RunTimeError.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

class DiskTextReader : public TextReader {
public:
    // The splitter reads through file_, which is declared before lines_ and so is built first.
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

class DiskTextWriter : public TextWriter {
public:
    DiskTextWriter(const QByteArray& nativePath, std::shared_ptr<int> openFiles)
        : file_(nativePath, O_WRONLY | O_CREAT | O_TRUNC, std::move(openFiles))
    {
    }

    void write(const QString& text) override { file_.writeAll(toLatin1Bytes(text)); }
    // Lines always end with CR LF, whatever the platform.
    void writeLine(const QString& line) override { file_.writeAll(toLatin1Bytes(line) + "\r\n"); }
    void close() override { file_.close(); }

private:
    DiskFile file_;
};

// A folder that is missing, or is a file, is "path not found"; other failures keep their cause.
[[noreturn]] void throwFolderFailure(int errnoValue)
{
    // ENOTDIR also covers a path where one of the components is a file.
    if (errnoValue == ENOENT || errnoValue == ENOTDIR)
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    throw RunTimeError::fromErrno(errnoValue);
}

void requireFolder(const QByteArray& folder)
{
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0)
        throwFolderFailure(errno);
    if (!S_ISDIR(status.st_mode))
        throwFolderFailure(ENOTDIR);
}

// The entry of the folder named like the bare name: the exact match, else the first of those
// that differ only in case, else the name itself.
QByteArray entryMatching(const QByteArray& folder, const QString& name)
{
    DIR* directory = ::opendir(folder.constData());
    if (directory == nullptr)
        throwFolderFailure(errno);

    std::vector<QByteArray> matches;
    // Names are decoded only for the comparison; the raw bytes are kept so that the path returned
    // is spelled exactly as it is on disk.
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray entryName(entry->d_name);
        if (QFile::decodeName(entryName).compare(name, Qt::CaseInsensitive) == 0)
            matches.push_back(entryName);
    }
    ::closedir(directory);

    const QByteArray exactName = QFile::encodeName(name);
    // An exact match wins. With no match, the name is used as given, so a writer creates it in
    // that spelling. Otherwise the byte-wise smallest match is taken: for "Log.txt" with "LOG.TXT"
    // and "log.txt" present, "LOG.TXT" is chosen.
    if (matches.empty() || std::find(matches.begin(), matches.end(), exactName) != matches.end())
        return exactName;
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

DiskFileAccess::DiskFileAccess(const QString& workingFolder)
    : workingFolder_(workingFolder), openFiles_(std::make_shared<int>(0))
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

int DiskFileAccess::openCount() const
{
    return *openFiles_;
}

QByteArray DiskFileAccess::nativePathFor(const QString& name) const
{
    // Drive paths wait for a mapping to native folders.
    if (name.contains(QLatin1Char('\\')))
        throw RunTimeError::withNumber(ErrorNumber::PathNotFound);
    if (name.contains(QLatin1Char('/'))) {
        // Only the folder is checked, so a missing file can still be created. For example,
        // "a/b.txt" checks only "a".
        requireFolder(QFile::encodeName(QFileInfo(name).path()));
        return QFile::encodeName(name);
    }
    const QByteArray folder = QFile::encodeName(workingFolder_);
    return folder + '/' + entryMatching(folder, name);
}
