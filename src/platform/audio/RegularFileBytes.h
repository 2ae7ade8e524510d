#pragma once

#include "platform/audio/ByteStream.h"

#include <QByteArray>

// The bytes of a regular file on disk. Anything else at the path is refused as it is opened:
// a FIFO, which would wait for a writer; a character device such as /dev/zero, which never ends;
// a folder. Opening never waits on what lies at the path.
class RegularFileBytes : public ByteStream {
public:
    // Opens the file at the path (the bytes of its name, unchanged). Raises RunTimeError from
    // errno, or error 75 saying what lies there instead of a regular file.
    explicit RegularFileBytes(const QByteArray& nativePath);
    ~RegularFileBytes() override;
    RegularFileBytes(const RegularFileBytes&) = delete;
    RegularFileBytes& operator=(const RegularFileBytes&) = delete;

    // Raises RunTimeError from errno.
    std::size_t read(char* into, std::size_t most) override;

private:
    int descriptor_;
};
