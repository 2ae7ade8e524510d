/*
 * Turns the clock's date and time text into a recording file name, and finds the first numbered
 * form of it that no file in the working folder has yet.
 */
#include "reader/RecordingName.h"

#include "platform/files/FileAccess.h"
#include "platform/runtime/RunTimeError.h"

QString RecordingFileName(const QString& date, const QString& timeOfDay, int number)
{
    // Takes the two characters at 3, 0 and 8 in turn, so "12-03-2025" gives "031225".
    const QString dayMonthYear = date.mid(3, 2) + date.mid(0, 2) + date.mid(8, 2);
    const QString hourMinuteSecond = timeOfDay.mid(0, 2) + timeOfDay.mid(3, 2) + timeOfDay.mid(6, 2);
    const QString numbered = number > 1 ? QStringLiteral("_%1").arg(number) : QString();
    return QStringLiteral("Velkor") + dayMonthYear + hourMinuteSecond + numbered + QStringLiteral(".txt");
}

QString FreeRecordingName(FileAccess& files, const QString& date, const QString& timeOfDay)
{
    for (int number = 1;; ++number) {
        const QString name = RecordingFileName(date, timeOfDay, number);
        try {
            // A length read that succeeds means the name is taken, so the loop tries the next
            // number.
            files.fileLength(name, false);
        } catch (const RunTimeError& error) {
            // Only a missing file frees a name; any other failure goes on to the caller.
            if (error.number() == ErrorNumber::FileNotFound)
                return name;
            throw;
        }
    }
}
