#include "DiskBytes.h"
#include "RaisedError.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/files/WorkingFolder.h"
#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The test works in a fresh folder whose name an older system wrote in single bytes (not
// UTF-8), as the program would be started in it, and goes back to where it was afterwards.
class InAFolderNamedInSingleBytes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent_.isValid());
        ASSERT_GE(before_, 0);
        // The system names the folder by its path with no link in it.
        folder = QFile::encodeName(QFileInfo(parent_.path()).canonicalFilePath()) + "/w\xe9";
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        ASSERT_EQ(::chdir(folder.constData()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(::fchdir(before_), 0);
        ::close(before_);
    }

    QByteArray folder;

private:
    QTemporaryDir parent_;
    const int before_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
};

TEST_F(InAFolderNamedInSingleBytes, TheWorkingFolderIsNamedByItsBytes)
{
    EXPECT_EQ(currentFolder(), folder);
}

TEST_F(InAFolderNamedInSingleBytes, TheProgramsFilesAreFoundInIt)
{
    ASSERT_TRUE(writeNativeBytes(folder + "/VelkorCode.txt", "E\t0\t1\t0\r\n"));
    DiskFileAccess files(currentFolder());

    EXPECT_EQ(files.openForReading("velkorcode.txt")->readLine(), QStringLiteral("E\t0\t1\t0"));
    EXPECT_EQ(files.nativePath("velkorcode.txt"), folder + "/VelkorCode.txt");
}

TEST_F(InAFolderNamedInSingleBytes, AWorkingFolderRemovedSinceCannotBeNamed)
{
    ASSERT_EQ(::rmdir(folder.constData()), 0);
    EXPECT_EQ(raisedErrorNumber([] { currentFolder(); }), ErrorNumber::FileNotFound);
}

} // namespace
