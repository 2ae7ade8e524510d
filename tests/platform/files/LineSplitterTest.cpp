/*
 * Checks that LineSplitter, fed a few bytes at a time, ends a line at CR LF, at a lone CR or at a
 * lone LF, returns each line without its end, and raises a RunTimeError when a line is asked for
 * past the end.
 */
#include "ChunkedBytes.h"
#include "platform/files/LineSplitter.h"
#include "platform/runtime/RunTimeError.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Feeds the bytes a few at a time, so that line ends fall across chunk edges.
QStringList linesInChunksOf(const QByteArray& bytes, std::size_t chunkSize)
{
    LineSplitter splitter(ChunkedBytes(bytes, chunkSize));
    QStringList lines;
    while (!splitter.atEnd())
        lines << splitter.readLine();
    return lines;
}

TEST(LineSplitterTest, LineEndsSplitAcrossChunksEndOneLineEach)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb\r", {"a", "", "b"}},
        {"\r", {""}},
    };
    for (const auto& c : cases) {
        // Chunks of 1 to 3 bytes put a CR and its LF in separate chunks, for example
        // "ab\r\ncd\r\n" in threes as "ab\r" then "\ncd", so the CR must be held until the next
        // chunk shows whether LF follows.
        for (std::size_t chunkSize : {1, 2, 3}) {
            EXPECT_EQ(linesInChunksOf(c.bytes, chunkSize), c.lines)
                << c.bytes.toStdString() << " in chunks of " << chunkSize;
        }
    }
}

TEST(LineSplitterTest, ReadingPastTheEndIsError62)
{
    // A source that gives 0 bytes at its first call is empty, so even the first readLine is past
    // the end.
    LineSplitter splitter([](char*, std::size_t) { return std::size_t {0}; });
    try {
        splitter.readLine();
        FAIL() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::InputPastEnd);
    }
}

} // namespace
