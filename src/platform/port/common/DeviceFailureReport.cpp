/*
 * Turns a failed device call into one line on the sink and a thrown RunTimeError.
 */
#include "platform/port/common/DeviceFailureReport.h"

#include "platform/runtime/RunTimeError.h"

#include <utility>

DeviceFailureReport::DeviceFailureReport(LineSink sayOnStandardError) : say_(std::move(sayOnStandardError)) {}

void DeviceFailureReport::raise(const QString& what, int errnoValue, const QString& advice)
{
    const QString reason = QStringLiteral("velkor: %1: %2%3").arg(what, qt_error_string(errnoValue), advice);
    // A repeated reason is not said again, though each call still throws.
    if (reason != lastSaid_) {
        lastSaid_ = reason;
        say_(reason);
    }
    throw RunTimeError::fromErrno(errnoValue);
}
