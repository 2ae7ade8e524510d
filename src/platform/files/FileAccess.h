#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Sequential single-byte (Latin-1) text files. Every failure throws RunTimeError.
// Closing happens on destruction; close() reports a failure that destruction would swallow.

class TextReader {
public:
    virtual ~TextReader() = default;
    virtual bool atEnd() = 0;
    // The next line without its line end; LF, CR LF and CR all end a line.
    // Reading past the end raises error 62.
    virtual QString readLine() = 0;
    virtual void close() = 0;
};

class TextWriter {
public:
    virtual ~TextWriter() = default;
    // Writes the text with no line end.
    virtual void write(const QString& text) = 0;
    // Writes the text followed by CR LF.
    virtual void writeLine(const QString& line) = 0;
    virtual void close() = 0;
};

// Opens the program's files. A bare name is looked up in the working folder,
// matched without regard to letter case.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual std::unique_ptr<TextReader> openForReading(const QString& name) = 0;
    // Creates a new file; a file of the same name (in any case) already there is never
    // replaced: opening fails instead.
    virtual std::unique_ptr<TextWriter> createForWriting(const QString& name) = 0;
    // Writes a whole new version of the file (found as createForWriting finds it). The old file
    // stays as it was until close() puts the new one in its place at once, so a failed write
    // never leaves a truncated file; a writer destroyed without close() changes nothing.
    virtual std::unique_ptr<TextWriter> replaceWhole(const QString& name) = 0;
    // The file's length in bytes, found by opening it and closing it again. A missing file is
    // error 53, or is created empty when createIfMissing is set.
    virtual qint64 fileLength(const QString& name, bool createIfMissing) = 0;
    // Where the file is on this system, for handing it to another program: the path's bytes
    // as the system names it, which need not be valid text in any encoding.
    virtual QByteArray nativePath(const QString& name) = 0;
    // Files opened through this object and not yet closed.
    virtual int openCount() const = 0;
};
