/*
 * Tests DiskFileAccess in a fresh temporary folder. It covers case-insensitive lookup of bare
 * names, splitting lines on every kind of line end, writing Latin-1 with CRLF that reaches the
 * disk at once, error numbers raised on failure and the count of open readers and writers. Disk
 * contents are set up and checked with writeDiskBytes and readDiskBytes, not through the class
 * under test.
 */
#include "DiskBytes.h"
#include "RaisedError.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/runtime/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {


// Fixture with a temporary folder and a DiskFileAccess working in it.
class DiskFileAccessTest : public ::testing::Test {
protected:
    void putFile(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeDiskBytes(folder.filePath(name), bytes));
    }

    QByteArray bytesOf(const QString& name) const { return readDiskBytes(folder.filePath(name)); }

    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // Reads until atEnd, so an empty file gives an empty list. The reader closes when it goes out
    // of scope.
    QStringList readAllLines(const QString& name)
    {
        const auto reader = files.openForReading(name);
        QStringList lines;
        while (!reader->atEnd())
            lines << reader->readLine();
        return lines;
    }

    QTemporaryDir folder;
    // Declared after `folder`, so the folder already exists when this is built; members are
    // initialized in declaration order.
    DiskFileAccess files {QFile::encodeName(folder.path())};
};

// The lookup ignores case, and the CRLF is stripped from the line.
TEST_F(DiskFileAccessTest, BareNameFindsTheFileInAnyCase)
{
    putFile("VelkorCode.txt", "A 01\r\n");
    EXPECT_EQ(readAllLines("velkorcode.txt"), QStringList {"A 01"});
}

// An exact match picks its own file. "Velkorcode.TXT" matches none exactly, so the first name in
// sorted order wins, and "VELKORCODE.TXT" sorts first because upper-case letters come before
// lower-case in byte order.
TEST_F(DiskFileAccessTest, ExactMatchWinsElseFirstInSortedOrder)
{
    putFile("velkorcode.txt", "lower");
    putFile("VelkorCode.txt", "mixed");
    putFile("VELKORCODE.TXT", "upper");
    EXPECT_EQ(readAllLines("VelkorCode.txt"), QStringList {"mixed"});
    EXPECT_EQ(readAllLines("velkorcode.txt"), QStringList {"lower"});
    EXPECT_EQ(readAllLines("Velkorcode.TXT"), QStringList {"upper"});
}

struct LineCase {
    const char* label;
    QByteArray bytes;
    QStringList lines;
};

// Makes test output show the case label instead of raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.label;
}

class DiskFileLineEnds : public DiskFileAccessTest, public ::testing::WithParamInterface<LineCase> {};

// Once the last line has been read, another readLine raises InputPastEnd; this holds for the empty
// file too.
TEST_P(DiskFileLineEnds, EachLineEndEndsOneLine)
{
    putFile("text.txt", GetParam().bytes);
    const auto reader = files.openForReading("text.txt");
    QStringList lines;
    while (!reader->atEnd())
        lines << reader->readLine();
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(raisedErrorNumber([&] { reader->readLine(); }), ErrorNumber::InputPastEnd);
}

// 20000 bytes; the line must come back whole.
const QByteArray LongLine(20000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, DiskFileLineEnds,
    ::testing::Values(LineCase {"Lf", "one\ntwo\n", {"one", "two"}},
                      LineCase {"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                      LineCase {"Cr", "one\rtwo\r", {"one", "two"}},
                      LineCase {"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                      LineCase {"NoFinalLineEnd", "one\r\ntwo", {"one", "two"}},
                      LineCase {"EmptyLines", "\r\n\r\n  \r\n", {"", "", "  "}},
                      LineCase {"EmptyFile", "", {}},
                      LineCase {"LineLongerThanABuffer", LongLine + "\r\nend", {QString(LongLine), "end"}}),
    [](const auto& info) { return std::string(info.param.label); });

// é (U+00E9) and ° (U+00B0) become the single bytes E9 and B0. The euro sign and the emoji lie
// outside Latin-1, so each becomes one '?', even though the emoji is two UTF-16 units.
TEST_F(DiskFileAccessTest, Latin1TextIsOneBytePerCharacter)
{
    const auto writer = files.createForWriting("latin.txt");
    writer->writeLine(QString::fromUtf8("caf\u00e9 \u00b0"));
    writer->writeLine(QString::fromUtf8("\u20ac \U0001F600"));
    writer->close();
    EXPECT_EQ(bytesOf("latin.txt"), QByteArray("caf\xe9 \xb0\r\n? ?\r\n"));
    EXPECT_EQ(readAllLines("latin.txt"), (QStringList {QString::fromUtf8("caf\u00e9 \u00b0"), "? ?"}));
}

// bytesOf reads the file while the writer is still open. It already sees every byte, which shows
// nothing is held back. `write` adds no line end, and writeLine("") adds only the CRLF.
TEST_F(DiskFileAccessTest, EveryWriteReachesTheFileAtOnce)
{
    const auto writer = files.createForWriting("Velkor251203090507.txt");
    writer->writeLine("Morse code received, starting 09:05:07 12-25-2003");
    writer->write("SOS");
    EXPECT_EQ(bytesOf("Velkor251203090507.txt"), QByteArray("Morse code received, starting 09:05:07 12-25-2003\r\nSOS"));
    writer->write(" ");
    writer->writeLine("");
    writer->writeLine("Recording ended");
    EXPECT_EQ(bytesOf("Velkor251203090507.txt"),
              QByteArray("Morse code received, starting 09:05:07 12-25-2003\r\nSOS \r\nRecording ended\r\n"));
}

// The file is created with exactly the given case, and nothing else is left in the folder.
TEST_F(DiskFileAccessTest, CreatingANewFileUsesTheGivenName)
{
    files.createForWriting("ClearVelkor.txt")->writeLine("Velkor first loaded 12-25-2003 09:05:07");
    EXPECT_EQ(entries(), QStringList {"ClearVelkor.txt"});
}

enum class Access { Read, Write };

struct FailureCase {
    const char* label;
    const char* workingSubfolder; // empty for the test's own folder
    const char* name;
    Access access;
    int number;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.label;
}

class DiskFileFailures : public DiskFileAccessTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DiskFileFailures, RaiseThePlatformErrorNumber)
{
    putFile("plain.txt", "text\r\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir("Sub"));
    const FailureCase& c = GetParam();
    // This access works in the case's own folder. That folder may be missing ("Absent"), or it may
    // be a plain file ("plain.txt").
    DiskFileAccess access(QFile::encodeName(c.workingSubfolder[0] ? folder.filePath(c.workingSubfolder) : folder.path()));

    // The failure may be raised on opening or on the first line; either way the number must match.
    EXPECT_EQ(raisedErrorNumber([&] {
                  if (c.access == Access::Read)
                      access.openForReading(c.name)->readLine();
                  else
                      access.createForWriting(c.name)->writeLine("x");
              }),
              c.number);
    // A failed open leaves nothing counted as open.
    EXPECT_EQ(access.openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DiskFileFailures,
    ::testing::Values(
        FailureCase {"MissingFile", "", "VelkorHistory.txt", Access::Read, ErrorNumber::FileNotFound},
        FailureCase {"MissingWorkingFolderOnRead", "Absent", "VelkorCode.txt", Access::Read, ErrorNumber::PathNotFound},
        FailureCase {"MissingWorkingFolderOnWrite", "Absent", "VelkorSettings.txt", Access::Write, ErrorNumber::PathNotFound},
        FailureCase {"FileAsWorkingFolder", "plain.txt", "VelkorCode.txt", Access::Read, ErrorNumber::PathNotFound},
        FailureCase {"UnmappedDrivePath", "", "C:\\VELKOR\\TEXT.TXT", Access::Read, ErrorNumber::DeviceUnavailable},
        FailureCase {"FolderPathWithoutDrive", "", "VELKOR\\TEXT.TXT", Access::Read, ErrorNumber::PathNotFound},
        FailureCase {"NativePathInMissingFolder", "", "/velkor-absent-folder/text.txt", Access::Read, ErrorNumber::PathNotFound},
        FailureCase {"FolderInPlaceOfFileOnRead", "", "sub", Access::Read, ErrorNumber::PathFileAccessError},
        FailureCase {"FolderInPlaceOfFileOnWrite", "", "sub", Access::Write, ErrorNumber::PathFileAccessError}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DiskFileAccessTest, UnreadableFileOrFolderIsPermissionDenied)
{
    // Root bypasses file permissions, so the check could not fail for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "root is never denied";
    putFile("locked.txt", "x\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("locked.txt"), QFileDevice::Permissions()));
    EXPECT_EQ(raisedErrorNumber([&] { files.openForReading("locked.txt"); }), ErrorNumber::PermissionDenied);

    // Read and execute without write: the folder can be listed, but no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(raisedErrorNumber([&] { files.createForWriting("new.txt"); }), ErrorNumber::PermissionDenied);
    // Gives write back so QTemporaryDir can remove the folder's contents afterwards.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DiskFileAccessTest, OpenCountFollowsOpeningAndClosing)
{
    putFile("VelkorCode.txt", "A 01\r\n");
    auto reader = files.openForReading("VelkorCode.txt");
    auto writer = files.createForWriting("VelkorHistory.txt");
    EXPECT_EQ(files.openCount(), 2);

    // A second close does not lower the count again. Reading after close raises
    // PathFileAccessError.
    reader->close();
    reader->close();
    EXPECT_EQ(files.openCount(), 1);
    EXPECT_EQ(raisedErrorNumber([&] { reader->readLine(); }), ErrorNumber::PathFileAccessError);

    // Destroying the writer closes it.
    writer.reset();
    EXPECT_EQ(files.openCount(), 0);
}

// The reader keeps working after the DiskFileAccess that opened it has been destroyed. The
// upper-case name still finds "notes.txt".
TEST(DiskFileAccessLifetime, ReaderMayOutliveItsFileAccess)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first\r\n");
    file.close();

    std::unique_ptr<TextReader> reader;
    {
        DiskFileAccess files(QFile::encodeName(folder.path()));
        reader = files.openForReading("NOTES.TXT");
    }
    EXPECT_EQ(reader->readLine(), "first");
    reader->close();
}

} // namespace
