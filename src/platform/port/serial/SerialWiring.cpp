/*
 * Parses a serial wiring string into a SerialWiring, looking up line names in one small table per
 * role. An unknown option or name, or PTT on the key line, is rejected, and the offending text is
 * put in badOption.
 */
#include "platform/port/serial/SerialWiring.h"

#include <QStringList>
#include <array>
#include <sys/ioctl.h>

namespace {

struct NamedLine {
    const char* name;
    int line;
};

constexpr std::array<NamedLine, 2> KeyLines{{{"dtr", TIOCM_DTR}, {"rts", TIOCM_RTS}}};
// Only the PTT table has "none", which maps to 0, the value SerialPort takes as no PTT line.
constexpr std::array<NamedLine, 3> PttLines{{{"dtr", TIOCM_DTR}, {"rts", TIOCM_RTS}, {"none", 0}}};
constexpr std::array<NamedLine, 3> InputLines{{{"cts", TIOCM_CTS}, {"dsr", TIOCM_DSR}, {"dcd", TIOCM_CAR}}};

template <std::size_t Count>
std::optional<int> lineNamed(const std::array<NamedLine, Count>& lines, const QString& name)
{
    // Names are matched regardless of case. An empty or unknown value gives nullopt, which makes
    // the whole option bad.
    for (const NamedLine& candidate : lines)
        if (name.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
            return candidate.line;
    return std::nullopt;
}

QString upperCaseName(int outputLine)
{
    return outputLine == TIOCM_DTR ? QStringLiteral("DTR") : QStringLiteral("RTS");
}

} // namespace

std::optional<SerialWiring> readSerialWiring(const QString& text, QString& badOption)
{
    // split always yields at least one part, so front() exists even for empty text; an empty path
    // is then rejected just below.
    const QStringList parts = text.split(QLatin1Char(','));
    SerialWiring wiring{parts.front(), TIOCM_DTR, TIOCM_CTS, 0};
    std::optional<int> chosenPttLine; // the other output line unless told
    QString chosenPttOption;
    if (wiring.devicePath.isEmpty()) {
        badOption = QStringLiteral("serial without a device");
        return std::nullopt;
    }
    for (const QString& option : parts.mid(1)) {
        // Empty parts, from doubled or trailing commas, are skipped.
        if (option.isEmpty())
            continue;
        const QString name = option.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is the value, so "key=dtr=x" has the value "dtr=x" and
        // fails the lookup.
        const QString value = option.section(QLatin1Char('='), 1);
        std::optional<int> line;
        // A repeated option is accepted, and the last one wins.
        if (name == QStringLiteral("key") && (line = lineNamed(KeyLines, value))) {
            wiring.keyLine = *line;
        } else if (name == QStringLiteral("input") && (line = lineNamed(InputLines, value))) {
            wiring.inputLine = *line;
        } else if (name == QStringLiteral("ptt") && (line = lineNamed(PttLines, value))) {
            chosenPttLine = *line;
            chosenPttOption = option;
        } else {
            badOption = QStringLiteral("option \"%1\"").arg(option);
            return std::nullopt;
        }
    }
    // The PTT default follows the final key line, whatever order the options came in: key=rts puts
    // PTT on DTR.
    const int otherOutputLine = wiring.keyLine == TIOCM_DTR ? TIOCM_RTS : TIOCM_DTR;
    wiring.pttLine = chosenPttLine.value_or(otherOutputLine);
    // Only an explicit ptt option can land on the key line, so chosenPttOption is set whenever
    // this fires. ptt=none gives 0 and never matches.
    if (wiring.pttLine == wiring.keyLine) {
        badOption = QStringLiteral("option \"%1\" (PTT on the key line, %2)")
                        .arg(chosenPttOption, upperCaseName(wiring.keyLine));
        return std::nullopt;
    }
    return wiring;
}
