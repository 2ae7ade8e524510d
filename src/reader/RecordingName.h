#pragma once

#include <QString>

class FileAccess;

// The recording's file name: "Velkor", the day, month and two-digit year, the hour, minute
// and second, then ".txt". The date is read as mm-dd-yyyy and the time as hh:mm:ss. A later
// recording started within the same second is numbered from 2 on: "Velkor251203090507_2.txt",
// which lists after the first.
QString RecordingFileName(const QString& date, const QString& timeOfDay, int number = 1);

// The first of those names that no file in the working folder has, in any case. Failures
// other than finding no file are raised.
QString FreeRecordingName(FileAccess& files, const QString& date, const QString& timeOfDay);
