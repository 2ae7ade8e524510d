#include "DiskBytes.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/runtime/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class WholeFileWriterTest : public ::testing::Test {
protected:
    void putFile(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeDiskBytes(folder.filePath(name), bytes));
    }

    QByteArray bytesOf(const QString& name) const { return readDiskBytes(folder.filePath(name)); }

    // Hidden entries too, so a temporary file left behind shows.
    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    DiskFileAccess files{folder.path()};
};

TEST_F(WholeFileWriterTest, TheOldFileStaysUntilCloseReplacesItUnderItsOwnName)
{
    putFile("VelkorSettings.txt", " 888\r\nC:\\\r\n");
    auto writer = files.replaceWhole("VELKORSETTINGS.TXT");
    writer->writeLine(" 632");
    writer->write("D:\\");
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray(" 888\r\nC:\\\r\n"));
    EXPECT_EQ(files.openCount(), 1);

    writer->close();
    writer->close();

    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray(" 632\r\nD:\\"));
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(WholeFileWriterTest, AWriterDroppedWithoutCloseChangesNothing)
{
    putFile("VelkorScales.txt", ".old ticks\r\n.old rates\r\n");
    {
        auto writer = files.replaceWhole("VelkorScales.txt");
        writer->writeLine(".half");
    }
    {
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
    ASSERT_TRUE(QDir(folder.path()).mkdir("VelkorSettings.txt"));
    auto writer = files.replaceWhole("VelkorSettings.txt");
    writer->writeLine(" 888");
    try {
        writer->close();
        FAIL() << "a folder was replaced";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathFileAccessError);
    }
    writer.reset();
    EXPECT_EQ(entries(), QStringList{"VelkorSettings.txt"});
    EXPECT_TRUE(QFileInfo(folder.filePath("VelkorSettings.txt")).isDir());
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(WholeFileWriterTest, AReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    putFile("VelkorSettings.txt", "kept\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("VelkorSettings.txt"), QFileDevice::ReadOwner));
    try {
        files.replaceWhole("VelkorSettings.txt");
        FAIL() << "a read-only file was opened for replacing";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
    }
    EXPECT_EQ(bytesOf("VelkorSettings.txt"), QByteArray("kept\r\n"));
}

} // namespace
