#pragma once

#include "platform/files/FileAccess.h"

class StartupRecord;
class ErrorNote;

// The program's file access, which refuses to replace a kept file (settings, scales, history)
// that a start-up stopped part-way never read: what memory holds for it then is only the
// defaults, and the user's file is worth more. Everything else passes straight through.
class GuardedFileAccess : public FileAccess {
public:
    GuardedFileAccess(FileAccess& files, const StartupRecord& record, ErrorNote& errorNote);

    std::unique_ptr<TextReader> openForReading(const QString& name) override;
    std::unique_ptr<TextWriter> createForWriting(const QString& name) override;
    // A refused file raises error 58 (File already exists); the report names the file, says
    // where the start-up stopped and how to mend that.
    std::unique_ptr<TextWriter> replaceWhole(const QString& name) override;
    qint64 fileLength(const QString& name, bool createIfMissing) override;
    QByteArray nativePath(const QString& name) override;
    int openCount() const override;

private:
    void refuseUnlessLoaded(const QString& name);

    FileAccess& files_;
    const StartupRecord& record_;
    ErrorNote& errorNote_;
};
