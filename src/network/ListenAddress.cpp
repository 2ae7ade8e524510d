/*
 * Turns "[ADDRESS:]PORT" text from the program's arguments or the environment into a ListenChoice,
 * and words the warning for an address other than loopback. chooseListenAddress finds the text and
 * parseListenAddress splits and checks it. A choice holds an address, or only a reason when the
 * text is refused, or neither when nothing asked.
 */
#include "network/ListenAddress.h"

#include "platform/runtime/EscapedInput.h"

namespace {

const QString Option = QStringLiteral("--listen");

ListenChoice refused(const QString& why)
{
    ListenChoice choice;
    choice.whyNot = why;
    return choice;
}

} // namespace

ListenChoice parseListenAddress(const QString& text)
{
    // The last colon is the one taken, so an IPv6 address keeps its own colons: "[::1]:6789" gives
    // host "[::1]" and port "6789". With no colon, colon is -1 and the whole text is the port, so
    // "6789" keeps the default host.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QString portText = text.mid(colon + 1);
    bool isNumber = false;
    const uint port = portText.toUInt(&isNumber);
    // Port 0 and a sign-prefixed port such as "+80" are refused along with text that is not a
    // number.
    if (!isNumber || port < 1 || port > 65535 || portText.startsWith(QLatin1Char('+')))
        return refused(QStringLiteral("\"%1\" does not end in a port from 1 to 65535").arg(escapedInput(text)));
    ListenAddress address;
    address.port = static_cast<quint16>(port);
    if (colon >= 0) {
        QString host = text.left(colon);
        // Brackets are stripped only when both are there.
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        if (!address.address.setAddress(host))
            return refused(QStringLiteral("\"%1\" is not an IP address").arg(escapedInput(text.left(colon))));
    }
    ListenChoice choice;
    choice.address = address;
    return choice;
}

ListenChoice chooseListenAddress(const QStringList& arguments, const QString& environment)
{
    // Index 0 is skipped as the program's own name; the first --listen found wins.
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument == Option) {
            // A trailing --listen with nothing after it is refused rather than falling back to the
            // environment.
            if (at + 1 == arguments.size())
                return refused(QStringLiteral("--listen needs [ADDRESS:]PORT after it"));
            return parseListenAddress(arguments.at(at + 1));
        }
        if (argument.startsWith(Option + QLatin1Char('=')))
            return parseListenAddress(argument.mid(Option.size() + 1));
    }
    // An empty variable gives a choice with neither an address nor a reason.
    if (environment.isEmpty())
        return {};
    return parseListenAddress(environment);
}

QString exposureWarning(const ListenAddress& at)
{
    if (at.address.isLoopback())
        return {};
    return QStringLiteral("velkor: warning: listening for loggers on %1 port %2: anyone who can send a datagram "
                          "there keys your transmitter, with no password; use it only on a network you trust")
        .arg(at.address.toString())
        .arg(at.port);
}
