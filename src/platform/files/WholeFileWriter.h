#pragma once

#include "platform/files/DiskFile.h"
#include "platform/files/FileAccess.h"

#include <QByteArray>
#include <memory>

// Writes a new version of a file into a temporary file beside it and renames that over the
// old one at close(), so the old file stays whole until the new one is complete.
class WholeFileWriter : public TextWriter {
public:
    // A target that exists but may not be written is refused as creating it would be.
    WholeFileWriter(const QByteArray& targetPath, std::shared_ptr<int> openFiles);
    // Without a successful close() the temporary file is removed and the old file kept.
    ~WholeFileWriter() override;

    void write(const QString& text) override;
    void writeLine(const QString& line) override;
    // Puts the new file in place; closing twice does nothing the second time.
    void close() override;

private:
    QByteArray targetPath_;
    QByteArray temporaryPath_;
    DiskFile file_;
    bool closed_ = false;
    bool committed_ = false;
};
