#include "platform/audio/WavFile.h"

#include "platform/audio/RegularFileBytes.h"
#include "platform/audio/SampleTiming.h"
#include "platform/runtime/RunTimeError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t FloatFormat = 3;
constexpr std::uint16_t ExtensibleFormat = 0xFFFE;
constexpr qsizetype RiffHeaderSize = 12;
constexpr qsizetype ChunkHeaderSize = 8;
constexpr std::uint32_t PlainFmtSize = 16;
constexpr std::uint32_t ExtensibleFmtSize = 40;
// A recorder that could not seek back to write the size leaves this one.
constexpr std::uint32_t StreamedSize = 0xFFFFFFFF;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE after its leading format code.
constexpr char SubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
// What a whole read of a file takes at a time.
constexpr std::size_t ReadAllBlock = 65536;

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

// The fmt chunk of this size, of which body holds the first ExtensibleFmtSize bytes at most.
Layout readFmt(const QByteArray& body, std::uint32_t size)
{
    if (size < PlainFmtSize)
        invalid(QStringLiteral("the fmt chunk is %1 bytes long, too short for a WAV file").arg(size));
    std::uint16_t format = u16At(body, 0);
    if (format == ExtensibleFormat) {
        if (size < ExtensibleFmtSize)
            invalid(QStringLiteral("the extensible fmt chunk is %1 bytes long, too short").arg(size));
        if (std::memcmp(body.constData() + 26, SubFormatTail, sizeof SubFormatTail - 1) != 0)
            invalid(pcmOnly(QStringLiteral("an unknown sub-format")));
        format = u16At(body, 24);
    }
    const int channels = u16At(body, 2);
    const std::uint32_t rate = u32At(body, 4);
    const int bits = u16At(body, 14);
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

// Fills into from the bytes until size or their end; gives how many.
std::size_t fill(ByteStream& bytes, char* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const std::size_t more = bytes.read(into + got, size - got);
        if (more == 0)
            break;
        got += more;
    }
    return got;
}

// Up to size of the next bytes, fewer only at their end.
QByteArray upTo(ByteStream& bytes, qsizetype size)
{
    QByteArray taken(size, Qt::Uninitialized);
    taken.truncate(static_cast<qsizetype>(fill(bytes, taken.data(), static_cast<std::size_t>(size))));
    return taken;
}

// Reads through a chunk's body of this size, keeping its first keepMost bytes in kept; gives how
// many bytes there were, fewer than the size only where the file ends. A chunk of any size passes
// through a small buffer.
std::uint64_t readThrough(ByteStream& bytes, std::uint64_t size, QByteArray& kept, qsizetype keepMost)
{
    kept = upTo(bytes, static_cast<qsizetype>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(keepMost))));
    std::uint64_t got = static_cast<std::uint64_t>(kept.size());
    std::array<char, 16384> skipped;
    while (got < size) {
        const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(size - got, skipped.size()));
        const std::size_t more = fill(bytes, skipped.data(), asked);
        got += more;
        if (more < asked)
            break;
    }
    return got;
}

RunTimeError naming(const QString& name, const RunTimeError& error)
{
    if (name.isEmpty())
        return error;
    return RunTimeError(error.number(), QStringLiteral("WAV file '%1': %2").arg(name, error.description()));
}

struct Header {
    Layout layout;
    // The data chunk's size, none when streamed.
    std::optional<std::uint64_t> dataSize;
};

Header readHeader(ByteStream& bytes)
{
    const QByteArray riff = upTo(bytes, RiffHeaderSize);
    if (riff.isEmpty())
        invalid(QStringLiteral("the file is empty, not a WAV file"));
    if (riff.size() < RiffHeaderSize || !riff.startsWith("RIFF"))
        invalid(QStringLiteral("not a WAV file: it does not begin with RIFF"));
    if (riff.mid(8, 4) != "WAVE")
        invalid(QStringLiteral("a RIFF file but not WAVE sound"));

    // The RIFF size is not checked, as recorders cut short leave it wrong: the chunks are taken as
    // far as the bytes go, up to the data chunk, whose sound is read as it is asked for.
    std::optional<Layout> layout;
    for (;;) {
        const QByteArray chunkHeader = upTo(bytes, ChunkHeaderSize);
        if (chunkHeader.size() < ChunkHeaderSize)
            break;
        const QByteArray id = chunkHeader.left(4);
        const std::uint32_t size = u32At(chunkHeader, 4);
        if (id == "data") {
            if (!layout)
                break;
            // A recording cut short, or streamed with no size, keeps the samples it has: they are
            // sound, and a user would rather hear them than be refused.
            return {*layout, size == StreamedSize ? std::nullopt : std::optional<std::uint64_t>(size)};
        }
        QByteArray body;
        const std::uint64_t left = readThrough(bytes, size, body, id == "fmt " ? ExtensibleFmtSize : 0);
        if (left < size)
            pastEnd(QStringLiteral("the \"%1\" chunk is %2 bytes long, %3 are left")
                        .arg(QString::fromLatin1(id.toPercentEncoding(" ")))
                        .arg(size)
                        .arg(left));
        if (id == "fmt ")
            layout = readFmt(body, size);
        if (size & 1)
            upTo(bytes, 1);
    }
    if (!layout)
        invalid(QStringLiteral("no fmt chunk before the sound: not a proper WAV file"));
    invalid(QStringLiteral("no data chunk: the WAV file holds no sound"));
}

WavAudio readAllSamples(WavStream& stream)
{
    WavAudio audio{stream.sampleRate(), {}};
    std::size_t got = 0;
    do {
        audio.samples.resize(audio.samples.size() + ReadAllBlock);
        got = stream.read(audio.samples.data() + audio.samples.size() - ReadAllBlock, ReadAllBlock);
        audio.samples.resize(audio.samples.size() - ReadAllBlock + got);
    } while (got == ReadAllBlock);
    return audio;
}

} // namespace

WavStream::WavStream(std::unique_ptr<ByteStream> bytes, const QString& name) : bytes_(std::move(bytes)), name_(name)
{
    try {
        const Header header = readHeader(*bytes_);
        sampleRate_ = header.layout.sampleRate;
        channels_ = header.layout.channels;
        dataLeft_ = header.dataSize;
    } catch (const RunTimeError& error) {
        throw naming(name_, error);
    }
}

std::size_t WavStream::read(float* into, std::size_t count)
{
    if (ended_)
        return 0;
    const std::size_t frameSize = 2 * static_cast<std::size_t>(channels_);
    std::size_t wanted = count * frameSize;
    if (dataLeft_)
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *dataLeft_));
    frames_.resize(wanted);
    std::size_t got = 0;
    try {
        got = fill(*bytes_, frames_.data(), wanted);
    } catch (const RunTimeError& error) {
        throw naming(name_, error);
    }
    if (dataLeft_)
        *dataLeft_ -= got;
    // What falls short of a whole frame lies at the sound's end: nothing follows it.
    ended_ = got < count * frameSize;
    const std::size_t frames = got / frameSize;
    const char* frame = frames_.data();
    for (std::size_t index = 0; index < frames; ++index) {
        int sum = 0;
        for (int channel = 0; channel < channels_; ++channel, frame += 2) {
            std::int16_t value;
            std::memcpy(&value, frame, 2);
            sum += value;
        }
        into[index] = static_cast<float>(sum) / (32768.0f * static_cast<float>(channels_));
    }
    return frames;
}

WavStream openWavFile(const QByteArray& nativePath)
{
    const QString name = QString::fromLocal8Bit(nativePath);
    std::unique_ptr<ByteStream> bytes;
    try {
        bytes = std::make_unique<RegularFileBytes>(nativePath);
    } catch (const RunTimeError& error) {
        throw naming(name, error);
    }
    return WavStream(std::move(bytes), name);
}

WavAudio parseWav(const QByteArray& bytes)
{
    WavStream stream(std::make_unique<MemoryBytes>(bytes));
    return readAllSamples(stream);
}

WavAudio loadWav(const QByteArray& nativePath)
{
    WavStream stream = openWavFile(nativePath);
    return readAllSamples(stream);
}
