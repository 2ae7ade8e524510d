/*
 * Parses the integer at the start of a line: spaces and tabs are skipped, one + or - is taken, and
 * ASCII digits are read until any other character; no digits gives 0. For example "  -42kg" gives
 * -42.
 */
#include "storage/LeadingNumber.h"

#include "platform/runtime/RunTimeError.h"

#include <limits>

namespace {

bool isBlank(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

// Only the ASCII digits: other scripts' digits cannot continue a number in a settings file.
bool isDecimalDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

} // namespace

qint64 leadingNumber(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && isBlank(text.at(position)))
        ++position;

    bool negative = false;
    if (position < text.size() && (text.at(position) == QLatin1Char('+') || text.at(position) == QLatin1Char('-'))) {
        negative = text.at(position) == QLatin1Char('-');
        ++position;
    }

    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; position < text.size() && isDecimalDigit(text.at(position)); ++position) {
        const int digit = text.at(position).unicode() - '0';
        // Checks before multiplying that value * 10 + digit stays within qint64: with value
        // 922337203685477580 and digit 8 the bound is 922337203685477579, so the error is raised.
        if (value > (largest - digit) / 10)
            throw RunTimeError::withNumber(ErrorNumber::Overflow);
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
