/*
 * Builds RunTimeError values: fromErrno maps a system errno to an ErrorNumber through
 * numberForErrno, and withNumber pairs a number with its standard text from standardDescription.
 * The constructor keeps the number and the QString description and also hands the description, as
 * a std::string, to std::runtime_error, so what() gives the same text.
 */
#include "platform/runtime/RunTimeError.h"

#include <cerrno>

namespace {

QString standardDescription(int number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumber::Overflow: return QStringLiteral("Overflow");
    case ErrorNumber::FileNotFound: return QStringLiteral("File not found");
    case ErrorNumber::DeviceIoError: return QStringLiteral("Device I/O error");
    case ErrorNumber::FileAlreadyExists: return QStringLiteral("File already exists");
    case ErrorNumber::DiskFull: return QStringLiteral("Disk full");
    case ErrorNumber::InputPastEnd: return QStringLiteral("Input past end of file");
    case ErrorNumber::BadFileName: return QStringLiteral("Bad file name");
    case ErrorNumber::TooManyFiles: return QStringLiteral("Too many files");
    case ErrorNumber::DeviceUnavailable: return QStringLiteral("Device unavailable");
    case ErrorNumber::PermissionDenied: return QStringLiteral("Permission denied");
    case ErrorNumber::DiskNotReady: return QStringLiteral("Disk not ready");
    case ErrorNumber::PathFileAccessError: return QStringLiteral("Path/File access error");
    case ErrorNumber::PathNotFound: return QStringLiteral("Path not found");
    case ErrorNumber::InvalidFileFormat: return QStringLiteral("Invalid file format");
    case ErrorNumber::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    // A number with no entry here, such as CannotPerformOperation, gets this generic text; a
    // caller wanting other words passes them to the constructor.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

int numberForErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return ErrorNumber::FileNotFound;
    case ENOTDIR: return ErrorNumber::PathNotFound;
    // Several errnos share one number: EBUSY, like EACCES and EPERM, reports as PermissionDenied
    // (70).
    case EACCES:
    case EPERM:
    case EBUSY: return ErrorNumber::PermissionDenied;
    case EIO: return ErrorNumber::DeviceIoError;
    case ENOSPC:
    case EDQUOT: return ErrorNumber::DiskFull;
    case EMFILE:
    case ENFILE: return ErrorNumber::TooManyFiles;
    case ENXIO:
    case ENODEV: return ErrorNumber::DeviceUnavailable;
    case ENOMEDIUM: return ErrorNumber::DiskNotReady;
    case EOVERFLOW: return ErrorNumber::Overflow;
    // So EROFS from a write to a read-only file system gives 75, Path/File access error.
    default: return ErrorNumber::PathFileAccessError; // EROFS, EISDIR and the rest
    }
}

} // namespace

RunTimeError::RunTimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

RunTimeError RunTimeError::fromErrno(int errnoValue)
{
    return withNumber(numberForErrno(errnoValue));
}

RunTimeError RunTimeError::withNumber(int number)
{
    return RunTimeError(number, standardDescription(number));
}
