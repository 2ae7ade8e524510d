/*
 * Turns one datagram into a NetworkRequest. parseDatagram separates escaped requests from text,
 * and escaped dispatches on the byte after ESC. Results are built by simple, numbered, pttDelay or
 * unsupported. A request left as Invalid explains itself in why, which shows at most 40 bytes of
 * the offending value through shown.
 */
#include "network/NetworkRequest.h"

#include "platform/runtime/EscapedInput.h"

#include <optional>

namespace {

using Kind = NetworkRequest::Kind;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A whole number as the daemon reads one: blanks before it, an optional sign, at least one
// digit and nothing after. Nothing when the value is anything else or is too large to matter.
std::optional<int> wholeNumber(const QByteArray& value)
{
    int at = 0;
    while (at < value.size() && isBlank(value.at(at)))
        ++at;
    bool negative = false;
    if (at < value.size() && (value.at(at) == '+' || value.at(at) == '-'))
        negative = value.at(at++) == '-';
    // Blanks or a sign with no digit after them give nothing. For example, " -12" gives -12, but
    // "12 " gives nothing because the trailing blank is not a digit.
    if (at == value.size())
        return std::nullopt;
    long long number = 0;
    for (; at < value.size(); ++at) {
        const char c = value.at(at);
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // The cap is tested after every digit, so a long run of digits stops before the long long
        // can overflow; every range checked here lies well inside it.
        if (number > 1'000'000)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -number : number);
}

QString shown(const QByteArray& value)
{
    // The value is cut to 40 bytes before escaping, and "..." marks that it was cut.
    return escapedInput(QByteArrayView(value.left(40))) + (value.size() > 40 ? QStringLiteral("...") : QString());
}

NetworkRequest numbered(Kind kind, const QByteArray& value, int lowest, int highest, const QString& what)
{
    NetworkRequest request;
    const std::optional<int> number = wholeNumber(value);
    // Unreadable and out-of-range values get the same message, with the range shown. For example,
    // speed "70" gives: speed "70" is not a whole number from 4 to 60.
    if (!number || *number < lowest || *number > highest) {
        request.why = QStringLiteral("%1 \"%2\" is not a whole number from %3 to %4")
                          .arg(what, shown(value))
                          .arg(lowest)
                          .arg(highest);
        return request;
    }
    request.kind = kind;
    request.value = *number;
    return request;
}

// A PTT delay beyond the longest is cut to it rather than refused, as loggers expect.
NetworkRequest pttDelay(const QByteArray& value)
{
    const std::optional<int> number = wholeNumber(value);
    // For example, "200" becomes 50. Negative or unreadable values fall through to numbered, which
    // refuses them.
    if (number && *number > NetworkRequest::LongestPttDelayMs) {
        NetworkRequest request;
        request.kind = Kind::PttDelay;
        request.value = NetworkRequest::LongestPttDelayMs;
        return request;
    }
    return numbered(Kind::PttDelay, value, 0, NetworkRequest::LongestPttDelayMs, QStringLiteral("PTT delay"));
}

NetworkRequest simple(Kind kind)
{
    NetworkRequest request;
    request.kind = kind;
    return request;
}

NetworkRequest unsupported(const QString& what)
{
    NetworkRequest request;
    request.kind = Kind::Unsupported;
    request.why = what;
    return request;
}

NetworkRequest escaped(char letter, const QByteArray& value)
{
    switch (letter) {
    case '0':
        return simple(Kind::Reset);
    case '2':
        return numbered(Kind::Speed, value, NetworkRequest::LowestWpm, NetworkRequest::HighestWpm,
                        QStringLiteral("speed"));
    case '3':
        return numbered(Kind::Tone, value, 0, NetworkRequest::HighestToneHz, QStringLiteral("tone"));
    case '4':
        return simple(Kind::Abort);
    case '5':
        return simple(Kind::Exit);
    case '6':
        return simple(Kind::WordMode);
    case '7':
        return numbered(Kind::Weighting, value, -NetworkRequest::MostWeighting, NetworkRequest::MostWeighting,
                        QStringLiteral("weighting"));
    case '8':
        return unsupported(QStringLiteral("keying device change"));
    case '9':
        return unsupported(QStringLiteral("network port change"));
    case 'a':
        return numbered(Kind::Ptt, value, 0, 1, QStringLiteral("PTT"));
    case 'b':
        return unsupported(QStringLiteral("SSB signal source"));
    case 'c':
        return unsupported(QStringLiteral("tune"));
    case 'd':
        return pttDelay(value);
    case 'e':
        return unsupported(QStringLiteral("band switch output"));
    case 'f':
        return unsupported(QStringLiteral("sound system"));
    case 'g':
        return unsupported(QStringLiteral("sound volume"));
    case 'h': {
        NetworkRequest request = simple(Kind::Reply);
        request.text = value;
        return request;
    }
    default: {
        NetworkRequest request;
        // The cast through unsigned char makes a byte above 127 show as 128 to 255 rather than as
        // a negative number.
        request.why = QStringLiteral("unknown request %1").arg(int(static_cast<unsigned char>(letter)));
        return request;
    }
    }
}

} // namespace

NetworkRequest parseDatagram(const QByteArray& datagram)
{
    if (datagram.startsWith(NetworkRequest::Escape)) {
        // A lone ESC is Invalid rather than being read as text to key.
        if (datagram.size() == 1) {
            NetworkRequest request;
            request.why = QStringLiteral("an escape with no request after it");
            return request;
        }
        // mid(2) past the end is empty, so a two-byte datagram gives the request with an empty
        // value.
        return escaped(datagram.at(1), datagram.mid(2));
    }
    NetworkRequest request = simple(Kind::Text);
    // Only the first caret counts, and everything from it on is dropped. For example, "CQ^DE"
    // gives text "CQ" with echo set.
    const qsizetype caret = datagram.indexOf('^');
    request.echo = caret >= 0;
    request.text = request.echo ? datagram.left(caret) : datagram;
    return request;
}
