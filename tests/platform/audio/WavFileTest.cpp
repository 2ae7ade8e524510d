/*
 * Tests the WAV reader in three ways. parseWav and WavStream read byte strings built with the wav
 * helpers, loadWav reads files written to a temporary folder, and openWavFile is given paths that
 * are not regular files. Each sound case must give the same rate and mono samples whether parsed
 * whole or streamed a byte at a time through FakeBytes. Each refused case must raise a
 * RunTimeError with the expected number and a description that names the file and says what is
 * wrong. Other tests check that a failure mid-stream is raised naming the file, and that a path
 * that is not UTF-8 is read.
 */
#include "DiskBytes.h"
#include "FakeBytes.h"
#include "WavBytes.h"
#include "platform/audio/WavFile.h"
#include "platform/runtime/RunTimeError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wav;

struct SoundCase {
    const char* name;
    QByteArray bytes;
    int rate;
    std::vector<float> samples;
};

class WavSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(WavSoundTest, GivesTheRateAndTheSamplesMixedToMono)
{
    const WavAudio audio = parseWav(GetParam().bytes);
    EXPECT_EQ(audio.sampleRate, GetParam().rate);
    EXPECT_EQ(audio.samples, GetParam().samples);
}

// The sound as it plays: the bytes coming one at a time, the samples asked for three at a time.
TEST_P(WavSoundTest, GivesTheSameSoundStreamedAByteAtATime)
{
    // A chunk size of 1 makes each underlying read hand out a single byte.
    WavStream stream(FakeBytes::of(GetParam().bytes, 1));
    EXPECT_EQ(stream.sampleRate(), GetParam().rate);
    std::vector<float> samples;
    float few[3];
    std::size_t got = 0;
    do {
        got = stream.read(few, 3);
        samples.insert(samples.end(), few, few + got);
    } while (got == 3);
    EXPECT_EQ(samples, GetParam().samples);
    EXPECT_EQ(stream.read(few, 3), 0u) << "sound after its end";
}

// Samples are scaled by 1/32768: 16384 gives 0.5, −32768 gives −1 and 32767 gives just under 1.
const QByteArray MonoData = data({0, 16384, -32768, 32767});
const std::vector<float> MonoSamples{0.0f, 0.5f, -1.0f, 32767.0f / 32768};
// A 3-byte body, so the chunk carries a pad byte that the reader must skip.
const QByteArray Bext = chunk("bext", "odd");

// Stereo mixes by the mean: 16384 and −16384 give 0, and 16384 and 0 give 0.25. With a data size
// of 4000 but three samples there, only the whole frame (100 + 300) / 2 = 200 is kept. A size of
// 0xFFFFFFFF reads on to the file's end.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavSoundTest,
    ::testing::Values(
        SoundCase{"Mono8000Hz", riff({pcmFmt(1, 8000), MonoData}), 8000, MonoSamples},
        SoundCase{"StereoByTheMean48000Hz",
                  riff({pcmFmt(2, 48000), data({16384, -16384, 32767, 32767, -32768, -32768, 16384, 0})}), 48000,
                  {0.0f, 32767.0f / 32768, -1.0f, 0.25f}},
        SoundCase{"ExtensiblePcm", riff({extensibleFmt(1, 1, 22050, 16), MonoData}), 22050, MonoSamples},
        SoundCase{"OddSizedUnknownChunksAreSkippedWithTheirPadding",
                  riff({chunk("LIST", "x"), pcmFmt(1, 8000), Bext, MonoData}), 8000, MonoSamples},
        SoundCase{"ChunksAfterTheDataAreNotRead", riff({pcmFmt(1, 8000), MonoData, "junk" + le32(999)}), 8000,
                  MonoSamples},
        // A recording cut short, or streamed, keeps the whole frames it has.
        SoundCase{"DataRunningPastTheEndGivesWhatIsThere",
                  riff({pcmFmt(2, 8000), data({100, 300, 16384}, 4000)}), 8000, {200.0f / 32768}},
        SoundCase{"StreamedDataGoesToTheEnd", riff({pcmFmt(1, 8000), data({0, 16384}, 0xFFFFFFFF)}), 8000,
                  {0.0f, 0.5f}},
        SoundCase{"EmptyDataIsNoSound", riff({pcmFmt(1, 8000), data({})}), 8000, {}}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// number and saying are the error number and a phrase that the description must contain.
struct RefusedCase {
    const char* name;
    std::optional<QByteArray> bytes; // no file at all when absent
    int number;
    const char* saying;
};

class WavRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WavRefusedTest, RaisesTheErrorNamingTheFileAndSayingWhatIsWrong)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name holds a non-ASCII letter, and the description must begin with the path as given.
    const QString path = folder.filePath(QStringLiteral("signal é.wav"));
    if (GetParam().bytes) {
        ASSERT_TRUE(writeDiskBytes(path, *GetParam().bytes));
    }
    try {
        loadWav(path.toLocal8Bit());
        FAIL() << "the file was read";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("WAV file '%1': ").arg(path)))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QLatin1String(GetParam().saying))) << error.description().toStdString();
    }
}

// SoundAfter puts a valid fmt and data after the oversized chunk, so it is that chunk's size, not
// a lack of sound, that is refused.
const QByteArray SomeData = data({0, 1, 2, 3});
const QByteArray SoundAfter = pcmFmt(1, 8000) + SomeData;

// NotRiff replaces only the first four bytes of a good file; FmtPastTheEnd cuts two bytes off a
// 16-byte fmt body, leaving 14.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavRefusedTest,
    ::testing::Values(
        RefusedCase{"Missing", std::nullopt, ErrorNumber::FileNotFound, "File not found"},
        RefusedCase{"Empty", QByteArray(), ErrorNumber::InvalidFileFormat, "the file is empty"},
        RefusedCase{"NotRiff", "RIFX" + riff({pcmFmt(1, 8000), SomeData}).mid(4), ErrorNumber::InvalidFileFormat,
                    "not a WAV file"},
        RefusedCase{"ShorterThanARiffHeader", "RIFF", ErrorNumber::InvalidFileFormat, "not a WAV file"},
        RefusedCase{"NotWave", riff({pcmFmt(1, 8000), SomeData}, "AVI "), ErrorNumber::InvalidFileFormat,
                    "not WAVE sound"},
        RefusedCase{"NoFmt", riff({SomeData}), ErrorNumber::InvalidFileFormat, "no fmt chunk"},
        RefusedCase{"NoData", riff({pcmFmt(1, 8000), chunk("LIST", "info")}), ErrorNumber::InvalidFileFormat,
                    "no data chunk"},
        RefusedCase{"EightBit", riff({fmt(1, 1, 8000, 8), SomeData}), ErrorNumber::InvalidFileFormat,
                    "8-bit samples: Velkor reads 16-bit PCM"},
        RefusedCase{"TwentyFourBit", riff({fmt(1, 1, 8000, 24), SomeData}), ErrorNumber::InvalidFileFormat,
                    "24-bit samples: Velkor reads 16-bit PCM"},
        RefusedCase{"Float", riff({fmt(3, 1, 8000, 32), SomeData}), ErrorNumber::InvalidFileFormat,
                    "32-bit floating-point samples: Velkor reads 16-bit PCM"},
        RefusedCase{"ExtensibleFloat", riff({extensibleFmt(3, 1, 8000, 32), SomeData}),
                    ErrorNumber::InvalidFileFormat, "floating-point samples"},
        RefusedCase{"Compressed", riff({fmt(7, 1, 8000, 8), SomeData}), ErrorNumber::InvalidFileFormat,
                    "compressed sound (format 7)"},
        RefusedCase{"ThreeChannels", riff({pcmFmt(3, 8000), SomeData}), ErrorNumber::InvalidFileFormat,
                    "3 channels: Velkor reads mono or stereo"},
        RefusedCase{"Rate4000", riff({pcmFmt(1, 4000), SomeData}), ErrorNumber::InvalidFileFormat,
                    "sample rate 4000 Hz: Velkor reads 8000 to 48000 Hz"},
        RefusedCase{"Rate96000", riff({pcmFmt(1, 96000), SomeData}), ErrorNumber::InvalidFileFormat,
                    "sample rate 96000 Hz: Velkor reads 8000 to 48000 Hz"},
        RefusedCase{"FmtPastTheEnd", riff({pcmFmt(1, 8000)}).chopped(2), ErrorNumber::InputPastEnd,
                    "the \"fmt \" chunk is 16 bytes long, 14 are left"},
        RefusedCase{"ChunkBeforeTheDataPastTheEnd", riff({chunk("LIST", "abcd", 1000)}) + SoundAfter,
                    ErrorNumber::InputPastEnd, "the \"LIST\" chunk is 1000 bytes long"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// place makes the thing in the folder and returns its path.
struct NotAFileCase {
    const char* name;
    // Where it lies, made in the folder given.
    std::function<QByteArray(const QByteArray& folder)> place;
    const char* saying;
};

class WavNotAFileTest : public ::testing::TestWithParam<NotAFileCase> {};

// What would hold reading up for ever (a FIFO with no writer, a device that never ends) is refused
// as it is opened, at once.
TEST_P(WavNotAFileTest, IsRefusedAsItIsOpenedSayingWhatLiesThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // encodeName gives the folder's path as the filesystem spells it.
    const QByteArray path = GetParam().place(QFile::encodeName(folder.path()));
    try {
        openWavFile(path);
        FAIL() << "it was opened";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(error.description(),
                  QStringLiteral("WAV file '%1': %2").arg(QString::fromLocal8Bit(path), QLatin1String(GetParam().saying)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wav, WavNotAFileTest,
    ::testing::Values(
        NotAFileCase{"FifoWithNoWriter",
                     [](const QByteArray& folder) {
                         const QByteArray path = folder + "/rx.wav";
                         // If mkfifo fails, the returned name is no FIFO, and the expected
                         // description fails to match.
                         return ::mkfifo(path.constData(), 0600) == 0 ? path : QByteArray("mkfifo failed");
                     },
                     "a named pipe (FIFO), not a regular file"},
        NotAFileCase{"DevZero", [](const QByteArray&) { return QByteArray("/dev/zero"); },
                     "a character device, not a regular file; a sound card is heard with device="},
        NotAFileCase{"Folder", [](const QByteArray& folder) { return folder; }, "a folder, not a regular file"}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

TEST(WavStream, AFailureToReadTheSoundNamesTheFile)
{
    // Cutting four bytes drops the last two samples while the data header still claims eight
    // bytes.
    auto bytes = FakeBytes::of(riff({pcmFmt(1, 8000), data({1, 2, 3, 4})}).chopped(4));
    // At the end of what is left, FakeBytes throws this error instead of reporting the end.
    bytes->failureAtEnd = RunTimeError::withNumber(ErrorNumber::DeviceIoError);
    WavStream stream(std::move(bytes), QStringLiteral("rx.wav"));
    // Four samples are asked for but two remain, so the read reaches the failure.
    float some[4];
    try {
        stream.read(some, 4);
        FAIL() << "the failure was not raised";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceIoError);
        EXPECT_EQ(error.description(), QStringLiteral("WAV file 'rx.wav': Device I/O error"));
    }
}

TEST(WavFile, ReadsTheFileAtAPathWhoseNameIsNotUtf8)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The byte 0xE9 standing alone is not valid UTF-8, so the path must pass through as raw bytes.
    const QByteArray path = QFile::encodeName(folder.path()) + "/morse\xE9.wav";
    ASSERT_TRUE(writeNativeBytes(path, riff({pcmFmt(1, 8000), data({16384})})));
    // The single sample 16384 reads back as 0.5.
    EXPECT_EQ(loadWav(path).samples, std::vector<float>{0.5f});
    ::unlink(path.constData()); // a name Qt cannot spell, so the folder cannot remove it
}

} // namespace
