/*
 * Tests files made through createForWriting in the test folder. Creation refuses any name already
 * present in any letter case. A new file left empty by a failed write is removed once its writer
 * is dropped. Bytes written before a failed write stay. A write to a full device raises the
 * disk-full error. FileSizeLimit makes writes fail without filling a disk by lowering the
 * process's file-size limit for its lifetime.
 */
#include "DiskFolderTest.h"
#include "RaisedError.h"
#include "platform/files/DiskFile.h"
#include "platform/runtime/RunTimeError.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using NewFileTest = DiskFolderTest;

// While it lives, no file of this process may grow past the limit: a write beyond it fails
// as a full disk's would, however much room the disk has.
class FileSizeLimit {
public:
    // SIGXFSZ is set to ignored first, so a write past the limit fails with an error instead of
    // the signal ending the test process; the old handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : oldAction_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit changes and the hard limit stays, so the destructor may raise the
        // soft limit back.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldAction_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldAction_)(int);
};

TEST_F(NewFileTest, AFileOfTheSameNameInAnyCaseIsNeverReplaced)
{
    putFile("Velkor251203090507.txt", "first recording\r\n");
    for (const char* name : {"Velkor251203090507.txt", "VELKOR251203090507.TXT"})
        EXPECT_EQ(raisedErrorNumber([&] { files.createForWriting(name); }), ErrorNumber::PathFileAccessError) << name;
    EXPECT_EQ(bytesOf("Velkor251203090507.txt"), QByteArray("first recording\r\n"));
    EXPECT_EQ(entries(), QStringList{"Velkor251203090507.txt"});
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(NewFileTest, ANewFileNothingCouldBeWrittenToIsRemovedWhenDropped)
{
    auto writer = files.createForWriting("Velkor251203090507.txt");
    {
        const FileSizeLimit full(0);
        EXPECT_NE(raisedErrorNumber([&] { writer->writeLine("Morse code received, starting 09:05:07 12-25-2003"); }), 0);
    }
    EXPECT_EQ(entries(), QStringList{"Velkor251203090507.txt"}) << "still there while open";
    writer.reset();
    EXPECT_EQ(entries(), QStringList());
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(NewFileTest, WhatWasWrittenStaysWhenALaterWriteFails)
{
    auto writer = files.createForWriting("Velkor251203090507.txt");
    {
        // With 8 bytes allowed, "SOS " takes 4 and only "PARI" of "PARIS PARIS" fits, so the
        // second write fails yet leaves "SOS PARI".
        const FileSizeLimit full(8);
        writer->write("SOS ");
        EXPECT_NE(raisedErrorNumber([&] { writer->write("PARIS PARIS"); }), 0);
    }
    writer.reset();
    EXPECT_EQ(bytesOf("Velkor251203090507.txt"), QByteArray("SOS PARI"));
}

TEST_F(NewFileTest, AnEmptyFileIsKeptWhenNoWriteFailed)
{
    files.createForWriting("Velkor251203090507.txt").reset();
    EXPECT_EQ(entries(), QStringList{"Velkor251203090507.txt"});
}

// A full disk shows at the write, as the platform's error 61.
TEST(DiskFileWrite, OnAFullDiskIsDiskFull)
{
    // /dev/full fails every write with ENOSPC, which gives a full disk without filling one.
    DiskFile full("/dev/full", O_WRONLY, std::make_shared<int>(0));
    EXPECT_EQ(raisedErrorNumber([&] { full.writeAll("x"); }), ErrorNumber::DiskFull);
}

} // namespace
