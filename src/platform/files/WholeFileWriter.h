#pragma once

#include "platform/files/DiskFile.h"
#include "platform/files/FileAccess.h"

#include <QByteArray>
#include <memory>

// The disk calls that put a new version of a file in place for good; a test may stand in for
// them to see their order.
class ReplaceCalls {
public:
    virtual ~ReplaceCalls() = default;
    // Sends what the system holds of the file or folder to the disk (any open of a file
    // reaches the same data).
    virtual void flush(const QByteArray& path);
    virtual void rename(const QByteArray& from, const QByteArray& to);

    // The real calls.
    static ReplaceCalls& disk();
};

// Writes a new version of a file into a temporary file beside it and renames that over the
// old one at close(), so the old file stays whole until the new one is complete. The new
// contents reach the disk before the rename and the folder's new entry after it, so after a
// power loss the file is the old one or the new one, whole. A file that is a symbolic link
// has its target replaced, the link kept; the file keeps its permissions.
class WholeFileWriter : public TextWriter {
public:
    // A target that exists but may not be written is refused as creating it would be.
    WholeFileWriter(const QByteArray& targetPath, std::shared_ptr<int> openFiles,
                    ReplaceCalls& calls = ReplaceCalls::disk());
    // Without a successful close() the temporary file is removed and the old file kept.
    ~WholeFileWriter() override;

    void write(const QString& text) override;
    void writeLine(const QString& line) override;
    // Puts the new file in place; closing twice does nothing the second time.
    void close() override;

    // Removes the temporary files that writers in the folder left behind when the program
    // stopped part-way (files named as ours only); for the start of the program.
    static void removeLeftovers(const QByteArray& folder);

private:
    QByteArray targetPath_;
    QByteArray temporaryPath_;
    DiskFile file_;
    ReplaceCalls& calls_;
    bool closed_ = false;
    bool committed_ = false;
};
