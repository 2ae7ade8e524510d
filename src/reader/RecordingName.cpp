#include "reader/RecordingName.h"

QString RecordingFileName(const QString& date, const QString& timeOfDay)
{
    const QString dayMonthYear = date.mid(3, 2) + date.mid(0, 2) + date.mid(8, 2);
    const QString hourMinuteSecond = timeOfDay.mid(0, 2) + timeOfDay.mid(3, 2) + timeOfDay.mid(6, 2);
    return QStringLiteral("Velkor") + dayMonthYear + hourMinuteSecond + QStringLiteral(".txt");
}
