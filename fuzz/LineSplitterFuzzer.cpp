// The line splitter and the Latin-1 encoding on arbitrary bytes. The first byte sets the size of
// the chunks the bytes arrive in; the rest is the file. The lines must be the file's lines
// however it is chunked, and written back with CR LF they must read back unchanged. The same
// bytes taken as UTF-16 text must encode to one byte per character.

#include "ChunkedBytes.h"
#include "FuzzCheck.h"
#include "ReferenceLines.h"
#include "platform/files/Latin1.h"
#include "platform/files/LineSplitter.h"
#include "platform/runtime/RunTimeError.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Every line of the bytes, handed to the splitter chunkSize bytes at a time at most.
QList<QByteArray> splitLines(const QByteArray& bytes, std::size_t chunkSize)
{
    LineSplitter splitter(ChunkedBytes(bytes, chunkSize));
    QList<QByteArray> lines;
    while (!splitter.atEnd()) {
        const QString line = splitter.readLine();
        const QByteArray encoded = toLatin1Bytes(line);
        require(encoded.size() == line.size(), "a read line holds a character outside Latin-1");
        lines.append(encoded);
    }
    bool pastEndRaised = false;
    try {
        splitter.readLine();
    } catch (const RunTimeError& error) {
        pastEndRaised = error.number() == ErrorNumber::InputPastEnd;
    }
    require(pastEndRaised, "reading past the end does not raise error 62");
    return lines;
}

// A valid surrogate pair is one character.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

void checkEncoding(const std::uint8_t* data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const QByteArray bytes = toLatin1Bytes(text);
    require(bytes.size() == characterCount(text), "not one byte per character", text);
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++at) {
        const char16_t unit = text.at(i).unicode();
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char expected = unit <= 0xFF && !pair ? static_cast<char>(unit) : '?';
        require(bytes.at(at) == expected, "a character is not kept or not shown as '?'", text);
        if (pair)
            ++i;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunkSize = data[0] + 1u;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const QList<QByteArray> expected = referenceLines(file);
    require(splitLines(file, chunkSize) == expected, "the lines depend on the chunking or are wrong");
    require(splitLines(file, 8192) == expected, "the lines read whole are wrong");
    require(splitLines(crLfFile(expected), chunkSize) == expected, "the lines written back read differently");

    checkEncoding(data, size);
    return 0;
}
