#pragma once

#include "platform/runtime/LineSink.h"

#include <QString>

// Says why a device call failed, then raises the run-time error for its errno.
// A reason is said again only when it changes, so a device that stays gone costs one line.
class DeviceFailureReport {
public:
    explicit DeviceFailureReport(LineSink sayOnStandardError);

    // Says "velkor: <what>: <the system's words><advice>" and throws RunTimeError::fromErrno.
    [[noreturn]] void raise(const QString& what, int errnoValue, const QString& advice = {});

private:
    LineSink say_;
    QString lastSaid_;
};
