/*
 * Splits a byte stream into Latin-1 lines, pulling 8192-byte chunks from a source function into a
 * fixed buffer and refilling it once every byte is consumed. A line may span chunks, so readLine
 * appends pieces until it meets a line end.
 */
#include "platform/files/LineSplitter.h"

#include "platform/runtime/RunTimeError.h"

#include <QByteArray>
#include <algorithm>
#include <utility>

namespace {
constexpr std::size_t ChunkSize = 8192;
}

LineSplitter::LineSplitter(ChunkSource source) : source_(std::move(source)), buffer_(ChunkSize) {}

bool LineSplitter::atEnd()
{
    return !hasByte();
}

QString LineSplitter::readLine()
{
    if (!hasByte())
        throw RunTimeError::withNumber(ErrorNumber::InputPastEnd);

    QByteArray line;
    while (hasByte()) {
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + filled_;
        const char* lineEnd = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        line.append(begin, lineEnd - begin);
        position_ += static_cast<std::size_t>(lineEnd - begin);
        if (lineEnd != end) {
            ++position_;
            // The LF of a CR LF may arrive in the next chunk.
            if (*lineEnd == '\r' && hasByte() && buffer_[position_] == '\n')
                ++position_;
            break;
        }
    }
    return QString::fromLatin1(line);
}

bool LineSplitter::hasByte()
{
    if (position_ < filled_)
        return true;
    // Refilling overwrites the buffer from its start. A source that returns 0 marks the end, and
    // later calls ask the source again.
    position_ = 0;
    filled_ = source_(buffer_.data(), buffer_.size());
    return filled_ > 0;
}
