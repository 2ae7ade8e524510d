#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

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

// Puts bytes in a file whose name is given as the bytes it has on disk, which need not be valid
// UTF-8 and so cannot pass through a QString.
inline bool writeNativeBytes(const QByteArray& path, const QByteArray& bytes)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(descriptor) == 0 && written;
}
