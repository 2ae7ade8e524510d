#include "platform/files/WorkingFolder.h"

#include "platform/runtime/RunTimeError.h"

#include <cerrno>
#include <unistd.h>

QByteArray currentFolder()
{
    QByteArray folder(256, '\0');
    // A deeper folder than the buffer holds asks for a larger one.
    while (::getcwd(folder.data(), static_cast<size_t>(folder.size())) == nullptr) {
        if (errno != ERANGE)
            throw RunTimeError::fromErrno(errno);
        folder.resize(folder.size() * 2);
    }
    folder.truncate(static_cast<qsizetype>(qstrlen(folder.constData())));
    return folder;
}
