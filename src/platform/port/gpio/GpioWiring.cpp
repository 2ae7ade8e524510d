/*
 * Parses a wiring string into GpioWiring, splitting the chip from the comma-separated fields at
 * the last colon. The first two fields must be distinct unsigned offsets. Every later non-empty
 * field must be a known name=value; at the first that is not, badOption names it and nothing is
 * returned. The PTT cross-checks run only after all options are read, because ptt and ptt-active
 * may come in either order.
 */
#include "platform/port/gpio/GpioWiring.h"

#include <QStringList>

namespace {

// A line offset or a number of microseconds.
std::optional<unsigned> unsignedNumber(const QString& text)
{
    bool ok = false;
    // An empty field, such as a missing IN, makes ok false.
    const unsigned number = text.toUInt(&ok);
    return ok ? std::optional<unsigned>(number) : std::nullopt;
}

// true for "low", false for "high".
std::optional<bool> activeLow(const QString& level)
{
    if (level == QStringLiteral("low"))
        return true;
    if (level == QStringLiteral("high"))
        return false;
    return std::nullopt;
}

} // namespace

std::optional<GpioWiring> readGpioWiring(const QString& text, QString& badOption)
{
    // The chip is all before the last ':'; the lines and options never hold one.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const QStringList parts = text.mid(colon + 1).split(QLatin1Char(','));
    GpioWiring wiring;
    // A colon at index 0, or no colon at all, leaves the chip empty, which is rejected below;
    // ":3,4" and "3,4" both fail.
    wiring.chip = colon > 0 ? text.left(colon) : QString();
    const std::optional<unsigned> key = unsignedNumber(parts.value(0));
    const std::optional<unsigned> input = unsignedNumber(parts.value(1));
    if (wiring.chip.isEmpty() || !key || !input || *key == *input) {
        badOption = QStringLiteral("wiring \"%1\" (CHIP:OUT,IN with two lines)").arg(text);
        return std::nullopt;
    }
    wiring.keyLine = *key;
    wiring.inputLine = *input;
    QString pttOption;
    bool pttLevelGiven = false;
    for (const QString& option : parts.mid(2)) {
        if (option.isEmpty())
            continue;
        // The split is at the first '=', so "debounce=500" gives the name "debounce" and the value
        // "500". A field with no '=' gets an empty value, which fails every check.
        const QString name = option.section(QLatin1Char('='), 0, 0);
        const QString value = option.section(QLatin1Char('='), 1);
        const std::optional<bool> low = activeLow(value);
        std::optional<unsigned> number;
        if (name == QStringLiteral("key-active") && low) {
            wiring.keyActiveLow = *low;
        } else if (name == QStringLiteral("input-active") && low) {
            wiring.inputActiveLow = *low;
        } else if (name == QStringLiteral("ptt") && (number = unsignedNumber(value))) {
            wiring.pttLine = number;
            pttOption = option;
        } else if (name == QStringLiteral("ptt-active") && low) {
            wiring.pttActiveLow = *low;
            pttLevelGiven = true;
        } else if (name == QStringLiteral("debounce") && (number = unsignedNumber(value))) {
            wiring.debounceMicroseconds = *number;
        } else {
            badOption = QStringLiteral("option \"%1\"").arg(option);
            return std::nullopt;
        }
    }
    if (pttLevelGiven && !wiring.pttLine) {
        badOption = QStringLiteral("ptt-active without ptt=OFFSET");
        return std::nullopt;
    }
    if (wiring.pttLine && (*wiring.pttLine == *key || *wiring.pttLine == *input)) {
        badOption = QStringLiteral("option \"%1\" (PTT on the key or input line)").arg(pttOption);
        return std::nullopt;
    }
    return wiring;
}
