#include "DiskBytes.h"
#include "RaisedError.h"
#include "platform/system/QtDesktop.h"

#include "platform/runtime/RunTimeError.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// All that a writer puts into the pipe until it closes it; what came, should none come
// within half a minute.
QByteArray readPipe(const QString& pipe)
{
    QByteArray text;
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return text;
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, 30'000) > 0) {
        char buffer[512];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break; // the writer has closed it
        text.append(buffer, static_cast<int>(count));
    }
    ::close(fd);
    return text;
}

// Gives the test a PATH of one empty folder of its own, which stands for the programs the
// machine has, and a text file to open; restores the real PATH afterwards.
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programs_.isValid());
        ASSERT_TRUE(texts_.isValid());
        realPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(programs_.path()));
        textFile_ = texts_.filePath("My Notes.TXT");
        QFile text(textFile_);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("notes\r\n");
    }
    void TearDown() override { qputenv("PATH", realPath_); }

    // An xdg-open that writes the count and the list of its arguments into a pipe, so that the
    // test can read what it was given once it has run.
    QString installRecordingOpener()
    {
        const QString pipe = programs_.filePath("opened");
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            return {};
        if (!installOpener("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + QFile::encodeName(pipe) + "'\n"))
            return {};
        return pipe;
    }

    bool installOpener(const QByteArray& contents)
    {
        QFile opener(programs_.filePath("xdg-open"));
        if (!opener.open(QIODevice::WriteOnly) || opener.write(contents) != contents.size())
            return false;
        opener.close();
        return opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir programs_;
    QTemporaryDir texts_;
    QByteArray realPath_;
    QString textFile_;
    QtDesktop desktop_;
};

TEST_F(QtDesktopTest, WithoutXdgOpenSaysNoProgramIsSetRatherThanFileNotFound)
{
    try {
        desktop_.startEditor(QFile::encodeName(textFile_));
        FAIL() << "starting the editor without xdg-open raised no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::CannotPerformOperation);
        EXPECT_EQ(error.description().toStdString(), "no program is set to open text files");
    }
}

TEST_F(QtDesktopTest, HandsThePathToXdgOpenAsItsOneArgument)
{
    const QString pipe = installRecordingOpener();
    ASSERT_FALSE(pipe.isEmpty());

    desktop_.startEditor(QFile::encodeName(textFile_));

    EXPECT_EQ(readPipe(pipe).toStdString(), "1\n" + textFile_.toStdString() + "\n");
}

// A name an older system wrote in single bytes is no valid text: the opener must be handed
// its bytes, or it is asked for a file that does not exist.
TEST_F(QtDesktopTest, HandsAPathNamedInSingleBytesToXdgOpenByItsBytes)
{
    const QString pipe = installRecordingOpener();
    ASSERT_FALSE(pipe.isEmpty());
    const QByteArray latinFile = QFile::encodeName(texts_.path()) + "/\xe9t\xe9.txt";
    ASSERT_TRUE(writeNativeBytes(latinFile, "latin\r\n"));

    desktop_.startEditor(latinFile);

    EXPECT_EQ(readPipe(pipe), "1\n" + latinFile + "\n");
}

struct RefusalCase {
    const char* label;
    QByteArray opener;   // what xdg-open holds
    const char* fileName; // below the texts folder
    int number;
};

class QtDesktopRefusals : public QtDesktopTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(QtDesktopRefusals, RaiseThePlatformsNumber)
{
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(installOpener(c.opener));

    EXPECT_EQ(raisedErrorNumber([&] { desktop_.startEditor(QFile::encodeName(texts_.filePath(c.fileName))); }),
              c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, QtDesktopRefusals,
    ::testing::Values(RefusalCase{"MissingFile", "#!/bin/sh\n", "absent.txt", ErrorNumber::FileNotFound},
                      // Neither a program nor a script: exec refuses it.
                      RefusalCase{"OpenerThatIsNoProgram", "not a program\n", "My Notes.TXT",
                                  ErrorNumber::PathFileAccessError}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
