/*
 * Keeps files as named byte arrays in memory and hands out readers and writers over them, counting
 * each open file in a shared counter so tests can check that every file was closed. Names match
 * exactly first and then in any case. Open failures are set per name and fire once, and failWrites
 * makes every write throw. Plain writers append to the stored bytes as they go, while whole-file
 * writers gather their bytes and put them in place only on close, so a failed write leaves the old
 * file as it was.
 */
#include "FakeFileAccess.h"

#include "platform/files/Latin1.h"
#include "platform/files/LineSplitter.h"
#include "platform/runtime/RunTimeError.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts itself among the open files from creation until closed or destroyed.
class FakeOpenFile {
public:
    // The counter belongs to the file access, and each open file raises it once.
    explicit FakeOpenFile(int& openFiles) : openFiles_(openFiles) { ++openFiles_; }
    // A file destroyed without being closed is still taken off the count.
    ~FakeOpenFile() { close(); }
    FakeOpenFile(const FakeOpenFile&) = delete;
    FakeOpenFile& operator=(const FakeOpenFile&) = delete;

    // Using a closed file is error 75, as on disk.
    void requireOpen() const
    {
        if (!open_)
            throw RunTimeError::withNumber(ErrorNumber::PathFileAccessError);
    }
    // Closing twice lowers the count only once.
    void close()
    {
        if (open_)
            --openFiles_;
        open_ = false;
    }

private:
    int& openFiles_;
    bool open_ = true;
};

class FakeTextReader : public TextReader {
public:
    // The bytes are copied at open, so the reader sees the file as it was then. The lambda feeds
    // the splitter from offset_, which is declared before lines_ and so is set before the splitter
    // is built.
    FakeTextReader(const QByteArray& bytes, int& openFiles)
        : bytes_(bytes), file_(openFiles), lines_([this](char* buffer, std::size_t capacity) {
              const std::size_t count = std::min(capacity, static_cast<std::size_t>(bytes_.size()) - offset_);
              std::memcpy(buffer, bytes_.constData() + offset_, count);
              offset_ += count;
              return count;
          })
    {
    }

    bool atEnd() override { return openLines().atEnd(); }
    QString readLine() override { return openLines().readLine(); }
    void close() override { file_.close(); }

private:
    // Every read goes through the open check, so a read after close raises PathFileAccessError.
    LineSplitter& openLines()
    {
        file_.requireOpen();
        return lines_;
    }

    QByteArray bytes_;
    std::size_t offset_ = 0;
    FakeOpenFile file_;
    LineSplitter lines_;
};

class FakeTextWriter : public TextWriter {
public:
    FakeTextWriter(FakeFileAccess& access, const QString& storedName, int& openFiles)
        : access_(access), storedName_(storedName), file_(openFiles)
    {
    }

    void write(const QString& text) override { append(toLatin1Bytes(text)); }
    void writeLine(const QString& line) override { append(toLatin1Bytes(line) + "\r\n"); }
    void close() override { file_.close(); }

private:
    void append(const QByteArray& bytes)
    {
        file_.requireOpen();
        // Bytes from earlier writes stay in the file when a later write fails.
        if (access_.failWrites)
            throw RunTimeError::withNumber(ErrorNumber::DiskFull);
        access_.files[storedName_] += bytes;
    }

    FakeFileAccess& access_;
    QString storedName_;
    FakeOpenFile file_;
};

// Gathers the new contents and puts them in place of the file's only when closed.
class FakeWholeFileWriter : public TextWriter {
public:
    FakeWholeFileWriter(FakeFileAccess& access, const QString& storedName, int& openFiles)
        : access_(access), storedName_(storedName), file_(openFiles)
    {
    }

    void write(const QString& text) override { append(toLatin1Bytes(text)); }
    void writeLine(const QString& line) override { append(toLatin1Bytes(line) + "\r\n"); }
    void close() override
    {
        // Later closes do nothing, so the pending bytes are put in place only once.
        if (closed_)
            return;
        closed_ = true;
        file_.close();
        // Only here do the gathered bytes reach the stored file; until close, the old contents
        // remain.
        access_.files[storedName_] = pending_;
    }

private:
    void append(const QByteArray& bytes)
    {
        file_.requireOpen();
        if (access_.failWrites)
            throw RunTimeError::withNumber(ErrorNumber::DiskFull);
        pending_ += bytes;
    }

    FakeFileAccess& access_;
    QString storedName_;
    FakeOpenFile file_;
    QByteArray pending_;
    bool closed_ = false;
};

} // namespace

std::unique_ptr<TextReader> FakeFileAccess::openForReading(const QString& name)
{
    // A failure set for this name is raised before the name is looked up.
    throwIfOpenFails(name);
    const QString stored = storedName(name);
    if (stored.isEmpty())
        throw RunTimeError::withNumber(ErrorNumber::FileNotFound);
    // Reads the bytes under the matched stored name, whatever case was asked for.
    return std::make_unique<FakeTextReader>(files.at(stored), openFiles_);
}

std::unique_ptr<TextWriter> FakeFileAccess::createForWriting(const QString& name)
{
    throwIfOpenFails(name);
    // As on disk: a new file never replaces one of the same name in any case.
    if (exists(name))
        throw RunTimeError::withNumber(ErrorNumber::PathFileAccessError);
    // The empty file exists from the moment it is created, before anything is written.
    files[name].clear();
    return std::make_unique<FakeTextWriter>(*this, name, openFiles_);
}

// Nothing is stored until close, so a file whose write fails is never created, and an existing
// file keeps the case of its stored name.
std::unique_ptr<TextWriter> FakeFileAccess::replaceWhole(const QString& name)
{
    throwIfOpenFails(name);
    const QString existing = storedName(name);
    return std::make_unique<FakeWholeFileWriter>(*this, existing.isEmpty() ? name : existing, openFiles_);
}

qint64 FakeFileAccess::fileLength(const QString& name, bool createIfMissing)
{
    throwIfOpenFails(name);
    const QString stored = storedName(name);
    if (!stored.isEmpty())
        return files.at(stored).size();
    // A missing file is an error unless creation is asked for; in that case it is made empty and
    // its length is 0.
    if (!createIfMissing)
        throw RunTimeError::withNumber(ErrorNumber::FileNotFound);
    files[name].clear();
    return 0;
}

// An exact match wins; otherwise the first stored name that is equal in any case is used. An empty
// result means there is no such file.
QString FakeFileAccess::storedName(const QString& name) const
{
    if (files.count(name) != 0)
        return name;
    for (const auto& [stored, bytes] : files) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return {};
}

QByteArray FakeFileAccess::contents(const QString& name) const
{
    const QString stored = storedName(name);
    // A missing file reads as no bytes.
    return stored.isEmpty() ? QByteArray() : files.at(stored);
}

void FakeFileAccess::failOpen(const QString& name, int errorNumber)
{
    // Keyed by the case-folded name, so an open in any case meets the failure.
    openFailures_[name.toCaseFolded()] = errorNumber;
}

void FakeFileAccess::throwIfOpenFails(const QString& name)
{
    const auto failure = openFailures_.find(name.toCaseFolded());
    if (failure == openFailures_.end())
        return;
    const int errorNumber = failure->second;
    // Erased before throwing, so each failure set up fires only once.
    openFailures_.erase(failure);
    throw RunTimeError::withNumber(errorNumber);
}
