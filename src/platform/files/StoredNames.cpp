/*
 * Checks that names and paths can be written as one Latin-1 line of the program's files, and
 * builds the error given when they cannot.
 */
#include "platform/files/StoredNames.h"

#include "platform/runtime/RunTimeError.h"

#include <algorithm>

bool fitsOneLine(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() <= 0xFF && c != QLatin1Char('\r') && c != QLatin1Char('\n');
    });
}

bool isStorableName(const QString& name)
{
    return fitsOneLine(name) && !name.contains(QLatin1Char('\\'));
}

RunTimeError badFileName()
{
    return RunTimeError::withNumber(ErrorNumber::BadFileName);
}

void requireLinesFit(const QStringList& lines)
{
    // The first text that does not fit stops the check; an empty list passes.
    if (!std::all_of(lines.begin(), lines.end(), fitsOneLine))
        throw badFileName();
}
