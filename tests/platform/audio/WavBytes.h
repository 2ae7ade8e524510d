/*
 * Builds WAV files as QByteArrays, out of little-endian 16- and 32-bit writers, chunks with a size
 * field and pad byte, a RIFF wrapper with a form type, plain and extensible fmt chunks, and a data
 * chunk of 16-bit samples. A size can be given in place of the true one, so a test can write a
 * header that lies.
 */
#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// WAV files built byte by byte, so that each case shows what its header says.
namespace wav {

inline QByteArray le16(unsigned value)
{
    // The low byte comes first: 0x1234 gives 0x34, 0x12.
    const char bytes[] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
    return QByteArray(bytes, 2);
}

inline QByteArray le32(std::uint32_t value)
{
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// A chunk whose size field says the body's length unless told otherwise; an odd body is padded.
inline QByteArray chunk(const QByteArray& id, const QByteArray& body, std::optional<std::uint32_t> size = {})
{
    QByteArray bytes = id + le32(size.value_or(static_cast<std::uint32_t>(body.size()))) + body;
    // Padding is added only when the size is the body's own, so a forced size leaves the bytes
    // exactly as given.
    if (body.size() % 2 != 0 && !size)
        bytes += '\0';
    return bytes;
}

inline QByteArray riff(std::initializer_list<QByteArray> chunks, const QByteArray& form = "WAVE")
{
    QByteArray body = form;
    for (const QByteArray& each : chunks)
        body += each;
    // The RIFF size counts the form and the chunks, not the eight bytes of "RIFF" and the size
    // itself.
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

inline QByteArray fmt(unsigned format, unsigned channels, std::uint32_t rate, unsigned bits)
{
    // Two channels of 16 bits make a 4-byte frame, and at 48000 Hz a byte rate of 192000.
    const unsigned frameSize = channels * bits / 8;
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) + le32(rate * frameSize) + le16(frameSize) +
                             le16(bits));
}

inline QByteArray pcmFmt(unsigned channels, std::uint32_t rate)
{
    return fmt(1, channels, rate, 16);
}

// WAVE_FORMAT_EXTENSIBLE with the sub-format's code (1 PCM, 3 float) in the standard GUID.
inline QByteArray extensibleFmt(unsigned subFormat, unsigned channels, std::uint32_t rate, unsigned bits)
{
    const unsigned frameSize = channels * bits / 8;
    const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The 22 is the extension's length: valid bits (2) + channel mask (4) + sub-format code (2) +
    // the 14-byte tail.
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * frameSize) + le16(frameSize) +
                             le16(bits) + le16(22) + le16(bits) + le32(channels == 1 ? 0x4 : 0x3) +
                             le16(subFormat) + guidTail);
}

inline QByteArray samples(const std::vector<int>& values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += le16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    return bytes;
}

inline QByteArray data(const std::vector<int>& values, std::optional<std::uint32_t> size = {})
{
    return chunk("data", samples(values), size);
}

} // namespace wav
