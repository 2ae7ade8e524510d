#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>

// An open file on disk, counted among its owner's open files until it is closed.
// Unbuffered: every write reaches the file at once, so a recording being watched is always current.
class DiskFile {
public:
    // Opens the native path with the open(2) flags; a folder in place of the file is error 75.
    DiskFile(const QByteArray& nativePath, int flags, std::shared_ptr<int> openFiles);
    // Closes silently; close() is the way to hear of a failure.
    ~DiskFile();
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // Using a closed file is error 75.
    void requireOpen() const;
    // Reads up to capacity bytes; 0 at the end of the file.
    std::size_t readChunk(char* buffer, std::size_t capacity);
    void writeAll(const QByteArray& bytes);
    // Closing twice does nothing the second time.
    void close();

private:
    int descriptor_;
    std::shared_ptr<int> openFiles_;
};
