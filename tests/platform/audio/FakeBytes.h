#pragma once

#include "platform/audio/ByteStream.h"
#include "platform/runtime/RunTimeError.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// A file's bytes as a test chooses them: made byte by byte as they are read, so that a file of
// any length costs nothing; handed out at most chunkSize at a time, as a slow disk might; then a
// failure, when given, instead of the end. It counts what it gave and the most asked of it at once.
class FakeBytes : public ByteStream {
public:
    using ByteAt = std::function<char(std::uint64_t position)>;

    FakeBytes(std::uint64_t length, ByteAt byteAt, std::size_t chunkSize = std::numeric_limits<std::size_t>::max())
        : length_(length), byteAt_(std::move(byteAt)), chunkSize_(chunkSize)
    {
    }

    static std::unique_ptr<FakeBytes> of(const QByteArray& bytes,
                                         std::size_t chunkSize = std::numeric_limits<std::size_t>::max())
    {
        return std::make_unique<FakeBytes>(
            static_cast<std::uint64_t>(bytes.size()),
            [bytes](std::uint64_t position) { return bytes[static_cast<qsizetype>(position)]; }, chunkSize);
    }

    std::size_t read(char* into, std::size_t most) override
    {
        mostAsked = std::max(mostAsked, most);
        if (given == length_ && failureAtEnd)
            throw *failureAtEnd;
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>({most, chunkSize_, length_ - given}));
        for (std::size_t index = 0; index < count; ++index)
            into[index] = byteAt_(given + index);
        given += count;
        return count;
    }

    std::optional<RunTimeError> failureAtEnd;
    std::uint64_t given = 0;
    std::size_t mostAsked = 0;

private:
    std::uint64_t length_;
    ByteAt byteAt_;
    std::size_t chunkSize_;
};
