#include "platform/audio/WavFile.h"

#include "platform/audio/SampleTiming.h"
#include "platform/runtime/RunTimeError.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t FloatFormat = 3;
constexpr std::uint16_t ExtensibleFormat = 0xFFFE;
constexpr qsizetype RiffHeaderSize = 12;
constexpr qsizetype ChunkHeaderSize = 8;
constexpr qsizetype PlainFmtSize = 16;
constexpr qsizetype ExtensibleFmtSize = 40;
// A recorder that could not seek back to write the size leaves this one.
constexpr std::uint32_t StreamedSize = 0xFFFFFFFF;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE after its leading format code.
constexpr char SubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

[[noreturn]] void invalid(const QString& what)
{
    throw RunTimeError(ErrorNumber::InvalidFileFormat, what);
}

[[noreturn]] void pastEnd(const QString& what)
{
    throw RunTimeError(ErrorNumber::InputPastEnd, what + QStringLiteral(": the file is cut short"));
}

std::uint16_t u16At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t u32At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint32_t>(u16At(bytes, at)) | static_cast<std::uint32_t>(u16At(bytes, at + 2)) << 16;
}

QString pcmOnly(const QString& what)
{
    return what + QStringLiteral(": Velkor reads 16-bit PCM");
}

struct Layout {
    int channels;
    int sampleRate;
};

Layout readFmt(const QByteArray& bytes, qsizetype at, std::uint32_t size)
{
    if (size < PlainFmtSize)
        invalid(QStringLiteral("the fmt chunk is %1 bytes long, too short for a WAV file").arg(size));
    std::uint16_t format = u16At(bytes, at);
    if (format == ExtensibleFormat) {
        if (size < ExtensibleFmtSize)
            invalid(QStringLiteral("the extensible fmt chunk is %1 bytes long, too short").arg(size));
        if (std::memcmp(bytes.constData() + at + 26, SubFormatTail, sizeof SubFormatTail - 1) != 0)
            invalid(pcmOnly(QStringLiteral("an unknown sub-format")));
        format = u16At(bytes, at + 24);
    }
    const int channels = u16At(bytes, at + 2);
    const std::uint32_t rate = u32At(bytes, at + 4);
    const int bits = u16At(bytes, at + 14);
    if (format == FloatFormat)
        invalid(pcmOnly(QStringLiteral("%1-bit floating-point samples").arg(bits)));
    if (format != PcmFormat)
        invalid(pcmOnly(QStringLiteral("compressed sound (format %1)").arg(format)));
    if (bits != 16)
        invalid(pcmOnly(QStringLiteral("%1-bit samples").arg(bits)));
    if (channels < 1 || channels > 2)
        invalid(QStringLiteral("%1 channels: Velkor reads mono or stereo").arg(channels));
    if (rate < LowestSampleRate || rate > HighestSampleRate)
        invalid(QStringLiteral("sample rate %1 Hz: Velkor reads %2 to %3 Hz").arg(rate).arg(LowestSampleRate).arg(HighestSampleRate));
    return {channels, static_cast<int>(rate)};
}

std::vector<float> monoSamples(const QByteArray& bytes, qsizetype at, qsizetype size, int channels)
{
    const qsizetype frameSize = 2 * channels;
    std::vector<float> samples(static_cast<std::size_t>(size / frameSize));
    const char* frame = bytes.constData() + at;
    for (float& sample : samples) {
        int sum = 0;
        for (int channel = 0; channel < channels; ++channel, frame += 2) {
            std::int16_t value;
            std::memcpy(&value, frame, 2);
            sum += value;
        }
        sample = static_cast<float>(sum) / (32768.0f * static_cast<float>(channels));
    }
    return samples;
}

struct Span {
    qsizetype at;
    qsizetype size;
};

RunTimeError namingFile(const QByteArray& nativePath, const RunTimeError& error)
{
    return RunTimeError(error.number(),
                        QStringLiteral("WAV file '%1': %2").arg(QString::fromLocal8Bit(nativePath), error.description()));
}

} // namespace

WavAudio parseWav(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        invalid(QStringLiteral("the file is empty, not a WAV file"));
    if (bytes.size() < RiffHeaderSize || !bytes.startsWith("RIFF"))
        invalid(QStringLiteral("not a WAV file: it does not begin with RIFF"));
    if (bytes.mid(8, 4) != "WAVE")
        invalid(QStringLiteral("a RIFF file but not WAVE sound"));

    // The RIFF size is not checked, as recorders cut short leave it wrong: the chunks are taken as
    // far as the bytes go.
    std::optional<Layout> layout;
    std::optional<Span> data;
    qsizetype at = RiffHeaderSize;
    while (!data && bytes.size() - at >= ChunkHeaderSize) {
        const QByteArray id = bytes.mid(at, 4);
        const std::uint32_t size = u32At(bytes, at + 4);
        const qsizetype body = at + ChunkHeaderSize;
        const qsizetype left = bytes.size() - body;
        if (id == "data") {
            // A recording cut short, or streamed with no size, keeps the samples it has: they are
            // sound, and a user would rather hear them than be refused.
            data = Span{body, size == StreamedSize ? left : std::min<qsizetype>(size, left)};
        } else if (size > left) {
            pastEnd(QStringLiteral("the \"%1\" chunk is %2 bytes long, %3 are left")
                        .arg(QString::fromLatin1(id.toPercentEncoding(" ")))
                        .arg(size)
                        .arg(left));
        } else if (id == "fmt ") {
            layout = readFmt(bytes, body, size);
        }
        at = body + size + (size & 1);
    }
    if (!layout)
        invalid(QStringLiteral("no fmt chunk before the sound: not a proper WAV file"));
    if (!data)
        invalid(QStringLiteral("no data chunk: the WAV file holds no sound"));
    return {layout->sampleRate, monoSamples(bytes, data->at, data->size, layout->channels)};
}

QByteArray readWholeFile(const QByteArray& nativePath)
{
    int descriptor;
    do {
        descriptor = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        throw namingFile(nativePath, RunTimeError::fromErrno(errno));
    QByteArray bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int failure = errno; // EISDIR for a folder
            ::close(descriptor);
            throw namingFile(nativePath, RunTimeError::fromErrno(failure));
        }
        bytes.append(buffer, got);
    }
    ::close(descriptor);
    return bytes;
}

WavAudio loadWav(const QByteArray& nativePath)
{
    const QByteArray bytes = readWholeFile(nativePath);
    try {
        return parseWav(bytes);
    } catch (const RunTimeError& error) {
        throw namingFile(nativePath, error);
    }
}
