#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

// Splits a stream of Latin-1 bytes into lines, chunk by chunk, so a large file is never held whole.
// LF, CR LF and CR each end a line; a last line without a line end is still a line.
class LineSplitter {
public:
    // Puts up to capacity bytes into the buffer and returns how many; 0 at the end.
    // Throws RunTimeError when the bytes cannot be read.
    using ChunkSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    explicit LineSplitter(ChunkSource source);

    bool atEnd();
    // The next line without its line end; error 62 past the end.
    QString readLine();

private:
    // True when a byte is waiting in the buffer, refilling it when it is used up.
    bool hasByte();

    ChunkSource source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};
