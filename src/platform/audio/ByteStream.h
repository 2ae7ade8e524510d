#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

// Bytes taken in order from where they lie, as many as are asked for at a time: a file on disk,
// or bytes in memory. Reads happen on one thread.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Puts up to most of the next bytes in into; gives how many, none only at the end. A failure
    // raises RunTimeError.
    virtual std::size_t read(char* into, std::size_t most) = 0;
};

// Bytes already in memory.
class MemoryBytes : public ByteStream {
public:
    explicit MemoryBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}

    std::size_t read(char* into, std::size_t most) override
    {
        const std::size_t count = std::min(most, static_cast<std::size_t>(bytes_.size()) - next_);
        std::memcpy(into, bytes_.constData() + next_, count);
        next_ += count;
        return count;
    }

private:
    QByteArray bytes_;
    std::size_t next_ = 0;
};
