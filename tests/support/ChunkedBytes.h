#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

// A line splitter's source that hands out the bytes at most chunkSize at a time, so that line
// ends fall across chunk edges.
class ChunkedBytes {
public:
    ChunkedBytes(QByteArray bytes, std::size_t chunkSize) : bytes_(std::move(bytes)), chunkSize_(chunkSize) {}

    std::size_t operator()(char* buffer, std::size_t capacity)
    {
        const std::size_t count =
            std::min({capacity, chunkSize_, static_cast<std::size_t>(bytes_.size()) - offset_});
        std::memcpy(buffer, bytes_.constData() + offset_, count);
        offset_ += count;
        return count;
    }

private:
    QByteArray bytes_;
    std::size_t chunkSize_;
    std::size_t offset_ = 0;
};
