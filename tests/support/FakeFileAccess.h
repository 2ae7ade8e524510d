#pragma once

#include "platform/files/FileAccess.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>

// Files in memory, named as on disk and found without regard to letter case. Contents are the
// exact bytes the disk would hold (Latin-1, CR LF). Readers and writers must not outlive it.
class FakeFileAccess : public FileAccess {
public:
    std::unique_ptr<TextReader> openForReading(const QString& name) override;
    std::unique_ptr<TextWriter> createForWriting(const QString& name) override;
    // The new contents replace the file only at close().
    std::unique_ptr<TextWriter> replaceWhole(const QString& name) override;
    // A file created when missing is stored under the name as given.
    qint64 fileLength(const QString& name, bool createIfMissing) override;
    // The name as given: the fake has no disk behind it.
    QByteArray nativePath(const QString& name) override { return QFile::encodeName(name); }
    int openCount() const override { return openFiles_; }

    // The stored name of the file matching in any case, or an empty text when there is none.
    QString storedName(const QString& name) const;
    bool exists(const QString& name) const { return !storedName(name).isEmpty(); }
    // The bytes of the file matching in any case; empty when there is none.
    QByteArray contents(const QString& name) const;

    // The next open of this name, for reading or writing, raises the error.
    void failOpen(const QString& name, int errorNumber);

    // Stored name to bytes; a test may fill or inspect it directly.
    std::map<QString, QByteArray> files;
    // While set, every write raises error 61 (disk full) and writes nothing.
    bool failWrites = false;

private:
    void throwIfOpenFails(const QString& name);

    std::map<QString, int> openFailures_; // by case-folded name
    int openFiles_ = 0;
};
