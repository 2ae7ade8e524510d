#pragma once

#include <QString>
#include <stdexcept>

// A failure of the platform, carrying its run-time error number and description.
// Handlers trap these and report them through the error window.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const QString& description);

    int number() const { return number_; }
    const QString& description() const { return description_; }

    // The error the platform raises for a failed file or device call with this errno.
    static RunTimeError fromErrno(int errnoValue);
    // The standard error with this number and its usual description.
    static RunTimeError withNumber(int number);

private:
    int number_;
    QString description_;
};

// Run-time error numbers the system tests or raises.
namespace ErrorNumber {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int CannotPerformOperation = 17;
constexpr int FileNotFound = 53;
constexpr int DeviceIoError = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidFileFormat = 321;
constexpr int InvalidPropertyValue = 380;
}
