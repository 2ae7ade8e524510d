#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Puts bytes on disk exactly, and reads them back ("<missing>" when the file is not there).
inline bool writeDiskBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readDiskBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
