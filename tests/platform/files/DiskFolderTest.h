#pragma once

#include "DiskBytes.h"
#include "platform/files/DiskFileAccess.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh folder on the real disk, with the program's file access working in it.
class DiskFolderTest : public ::testing::Test {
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
    DiskFileAccess files{QFile::encodeName(folder.path())};
};
