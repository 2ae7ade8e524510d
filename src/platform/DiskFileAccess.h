#pragma once

#include "platform/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The program's text files on the real disk. Bare names live in the working folder and are
// matched without regard to letter case; readers and writers may outlive this object.
class DiskFileAccess : public FileAccess {
public:
    explicit DiskFileAccess(const QString& workingFolder);

    std::unique_ptr<TextReader> openForReading(const QString& name) override;
    std::unique_ptr<TextWriter> createForWriting(const QString& name) override;
    int openCount() const override;

private:
    // Where a name is on disk: a bare name in the working folder, the existing file of that
    // name in any case if there is one; a name with '/' as a native path.
    QByteArray nativePathFor(const QString& name) const;

    QString workingFolder_;
    std::shared_ptr<int> openFiles_;
};
