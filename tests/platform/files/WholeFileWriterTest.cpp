/*
 * Tests replaceWhole and WholeFileWriter, which write into a temporary file in the folder and only
 * at close swap it in under the existing name. Until close the old file stays unchanged. A writer
 * dropped without close, or whose close fails, leaves the folder as it was. Permissions and a
 * symbolic link of the replaced file survive. removeLeftovers sweeps up temporary files that a
 * save cut short left behind. NotedReplaceCalls records the flush and rename calls that close
 * makes, so that their order and a failure between them can be checked.
 */
#include "DiskFolderTest.h"
#include "RaisedError.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/runtime/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WholeFileWriterTest = DiskFolderTest;

TEST_F(WholeFileWriterTest, TheOldFileStaysUntilCloseReplacesItUnderItsOwnName)
{
    putFile("VelkorSettings.txt", " 888\r\nC:\\\r\n");
    // The name is given in capitals, yet after close the folder holds only the name already on
    // disk.
    auto writer = files.replaceWhole("VELKORSETTINGS.TXT");
    writer->writeLine(" 632");
    writer->write("D:\\");
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray(" 888\r\nC:\\\r\n"));
    // The open temporary file counts as one open file until close.
    EXPECT_EQ(files.openCount(), 1);

    writer->close();
    // A second close does nothing and raises nothing.
    writer->close();

    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray(" 632\r\nD:\\"));
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(WholeFileWriterTest, AWriterDroppedWithoutCloseChangesNothing)
{
    putFile("VelkorScales.txt", ".old ticks\r\n.old rates\r\n");
    {
        // Leaving this block drops the writer without close: the old contents stay and no
        // temporary file is left.
        auto writer = files.replaceWhole("VelkorScales.txt");
        writer->writeLine(".half");
    }
    {
        // For a name not yet on disk, a writer dropped unclosed creates nothing.
        auto writer = files.replaceWhole("ClearVelkor.txt");
        writer->writeLine("Velkor first loaded");
    }
    EXPECT_EQ(bytesOf("VelkorScales.txt"), QByteArray(".old ticks\r\n.old rates\r\n"));
    EXPECT_EQ(entries(), QStringList{"VelkorScales.txt"});
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(WholeFileWriterTest, ANewFileAppearsOnlyAtClose)
{
    auto writer = files.replaceWhole("VelkorHistory.txt");
    writer->writeLine("C:\\");
    EXPECT_FALSE(QFile::exists(folder.filePath("VelkorHistory.txt")));
    writer->close();
    EXPECT_EQ(bytesOf("VelkorHistory.txt"), QByteArray("C:\\\r\n"));
}

TEST_F(WholeFileWriterTest, WritingAfterCloseIsAnAccessError)
{
    auto writer = files.replaceWhole("VelkorHistory.txt");
    writer->close();
    try {
        writer->writeLine("late");
        FAIL() << "a closed writer wrote";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathFileAccessError);
    }
    EXPECT_EQ(bytesOf("VelkorHistory.txt"), QByteArray());
}

TEST_F(WholeFileWriterTest, AFolderInPlaceOfTheFileFailsAtCloseAndLeavesNoTemporaryFile)
{
    // A folder holds the file's name, so close cannot rename a file into its place.
    ASSERT_TRUE(QDir(folder.path()).mkdir("VelkorSettings.txt"));
    auto writer = files.replaceWhole("VelkorSettings.txt");
    writer->writeLine(" 888");
    try {
        writer->close();
        FAIL() << "a folder was replaced";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathFileAccessError);
    }
    // By the time the writer is dropped, its temporary file is gone as well.
    writer.reset();
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
    EXPECT_TRUE(QFileInfo(folder.filePath("VelkorSettings.txt")).isDir());
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(WholeFileWriterTest, AReadOnlyFileIsNotReplaced)
{
    // The superuser's opens ignore permission bits, so the read-only file would not stop them.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    putFile("VelkorSettings.txt", "kept\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("VelkorSettings.txt"), QFileDevice::ReadOwner));
    try {
        // The refusal comes at replaceWhole itself, before any byte is written.
        files.replaceWhole("VelkorSettings.txt");
        FAIL() << "a read-only file was opened for replacing";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
    }
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray("kept\r\n"));
}

// The disk's calls, each noted as it is made; a flush of the named path fails.
class NotedReplaceCalls : public ReplaceCalls {
public:
    // Notes the path and, when it names a regular file, the bytes it holds at the moment of the
    // flush. A path ending in failingFlush then throws DeviceIoError before the real flush runs.
    void flush(const QByteArray& path) override
    {
        const QString name = QFile::decodeName(path);
        notes << QStringLiteral("flush ") + name
                     + (QFileInfo(name).isFile() ? QStringLiteral(" holding ") + QString::fromLatin1(readDiskBytes(name))
                                                 : QString());
        if (path.endsWith(failingFlush))
            throw RunTimeError::withNumber(ErrorNumber::DeviceIoError);
        ReplaceCalls::flush(path);
    }

    void rename(const QByteArray& from, const QByteArray& to) override
    {
        notes << QStringLiteral("rename to ") + QFile::decodeName(to);
        ReplaceCalls::rename(from, to);
    }

    QStringList notes;
    // No path in these tests ends in this suffix, so by default no flush fails.
    QByteArray failingFlush = "never";
};

TEST_F(WholeFileWriterTest, TheNewContentsReachTheDiskBeforeTheRenameAndTheFolderAfterIt)
{
    putFile("VelkorSettings.txt", "old\r\n");
    NotedReplaceCalls calls;
    WholeFileWriter writer(QFile::encodeName(folder.filePath("VelkorSettings.txt")), std::make_shared<int>(0), calls);
    writer.writeLine("new");
    // The temporary file exists before close, and its name contains ".tmp".
    const QString temporary = entries().filter(".tmp").value(0);
    ASSERT_FALSE(temporary.isEmpty());

    writer.close();

    // The temporary file is flushed while holding the new bytes, then renamed over the old name,
    // and then the folder itself is flushed so that the renamed entry is stored too; any other
    // order fails this check.
    EXPECT_EQ(calls.notes, (QStringList{"flush " + folder.filePath(temporary) + " holding new\r\n",
                                        "rename to " + folder.filePath("VelkorSettings.txt"),
                                        "flush " + folder.path()}));
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray("new\r\n"));
}

TEST_F(WholeFileWriterTest, AFailedFlushKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    putFile("VelkorSettings.txt", "old\r\n");
    NotedReplaceCalls calls;
    calls.failingFlush = ".tmp";
    {
        WholeFileWriter writer(QFile::encodeName(folder.filePath("VelkorSettings.txt")), std::make_shared<int>(0),
                               calls);
        writer.writeLine("new");
        EXPECT_EQ(raisedErrorNumber([&] { writer.close(); }), ErrorNumber::DeviceIoError);
    }
    // Only the failed flush of the temporary file is noted: close stops there, with no rename and
    // no folder flush.
    EXPECT_EQ(calls.notes.size(), 1) << "no rename after the failure";
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
}

// The settings file as a plain file or as a symbolic link to a file in another folder.
class ReplacingKeepsTheFile : public WholeFileWriterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReplacingKeepsTheFile, ItsPermissionsAndALinkToIt)
{
    // When linked, the real file lives in another temporary folder and the settings name is a
    // symbolic link to it.
    const bool linked = GetParam();
    QTemporaryDir elsewhere;
    const QString target = linked ? elsewhere.filePath("settings-kept-here.txt") : folder.filePath("VelkorSettings.txt");
    ASSERT_TRUE(writeDiskBytes(target, "old\r\n"));
    // A set mode that the check after close compares against.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    if (linked) {
        ASSERT_TRUE(QFile::link(target, folder.filePath("VelkorSettings.txt")));
    }

    auto writer = files.replaceWhole("VelkorSettings.txt");
    writer->writeLine("new");
    writer->close();

    // The link stays a link and the new bytes land in its target, not in a plain file put at the
    // link's name.
    EXPECT_EQ(QFileInfo(folder.filePath("VelkorSettings.txt")).isSymLink(), linked);
    EXPECT_EQ(readDiskBytes(target), QByteArray("new\r\n"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
    if (linked) {
        // QDir::Hidden is included so that a temporary file left next to the target would show
        // too.
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings-kept-here.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(PlainOrLinked, ReplacingKeepsTheFile, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Linked" : "Plain"); });

TEST_F(WholeFileWriterTest, ALinkToAFileNotYetThereCreatesItsTarget)
{
    QTemporaryDir elsewhere;
    // A dangling link: its target does not exist until close writes it.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("history.txt"), folder.filePath("VelkorHistory.txt")));
    auto writer = files.replaceWhole("VelkorHistory.txt");
    writer->writeLine("C:\\");
    writer->close();
    EXPECT_TRUE(QFileInfo(folder.filePath("VelkorHistory.txt")).isSymLink());
    EXPECT_EQ(readDiskBytes(elsewhere.filePath("history.txt")), QByteArray("C:\\\r\n"));
}

TEST_F(WholeFileWriterTest, LeftoversOfASaveCutShortAreRemovedAndNothingElse)
{
    putFile("VelkorSettings.txt", "kept\r\n");
    auto cutShort = files.replaceWhole("VelkorSettings.txt");
    cutShort->writeLine("half");
    // These only look like leftovers: one has no 16-digit part, one has .tmp before another
    // suffix, one has capital hex digits, one has no leading dot; the last is the real file.
    const QStringList kept = {".VelkorSettings.txt.tmp", ".notes.0123456789abcdef.tmp.txt",
                              ".VelkorScales.txt.0123456789ABCDEF.tmp", "VelkorScales.txt.0123456789abcdef.tmp",
                              "VelkorSettings.txt"};
    for (const QString& name : kept.mid(0, 4))
        putFile(name, "theirs");
    putFile(".VelkorScales.txt.0000000000000001.tmp", "ours");
    ASSERT_TRUE(QDir(folder.path()).mkdir(".VelkorHistory.txt.0123456789abcdef.tmp"));
    // The five kept, plus the folder, the planted leftover and cutShort's temporary file, make
    // eight.
    ASSERT_EQ(entries().size(), kept.size() + 3);

    // Matches by name alone, so cutShort's temporary file goes too, although its writer is still
    // open; the folder with a matching name stays.
    WholeFileWriter::removeLeftovers(QFile::encodeName(folder.path()));

    QStringList left = entries();
    left.sort();
    QStringList expected = kept + QStringList{".VelkorHistory.txt.0123456789abcdef.tmp"};
    expected.sort();
    EXPECT_EQ(left, expected) << "the folder and the files not named as ours stay";
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray("kept\r\n"));
}

} // namespace
