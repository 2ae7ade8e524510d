#pragma once

#include <QString>

// The recording's file name: "Velkor", the day, month and two-digit year, the hour, minute
// and second, then ".txt". The date is read as mm-dd-yyyy and the time as hh:mm:ss.
QString RecordingFileName(const QString& date, const QString& timeOfDay);
