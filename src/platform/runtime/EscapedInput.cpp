/*
 * Turns outside bytes into a printable line. escapedInput walks them one UTF-8 sequence at a time:
 * validSequence decodes each, isControl judges its code point, and appendEscaped writes \xNN for
 * every byte of a sequence that is invalid or a control, while other sequences are copied as text.
 * The QString overload encodes its text as UTF-8 and takes the same path.
 */
#include "platform/runtime/EscapedInput.h"

#include <QByteArray>

namespace {

// The length of the valid UTF-8 sequence at the start, and its code point; 0 when the bytes
// there are not valid UTF-8 (a stray continuation, an overlong form, a surrogate, past U+10FFFF,
// a sequence cut short).
int validSequence(QByteArrayView bytes, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes.at(0));
    int length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes.at(i));
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms fail the lowest check: C0 80 decodes to 0, below 0x80, so it is refused.
    return codePoint < lowest || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool isControl(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 ||
           codePoint == 0x2029 || (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void appendEscaped(QString& shown, QByteArrayView bytes)
{
    for (const char byte : bytes)
        shown += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
}

} // namespace

QString escapedInput(QByteArrayView bytes)
{
    QString shown;
    shown.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, codePoint);
        // An invalid start escapes only its first byte, so the byte after it is tried afresh as a
        // lead; std::max below keeps the loop moving when length is 0.
        if (length == 0)
            appendEscaped(shown, bytes.first(1));
        else if (isControl(codePoint))
            appendEscaped(shown, bytes.first(length));
        else
            shown += QString::fromUtf8(bytes.first(length));
        bytes = bytes.sliced(std::max(length, 1));
    }
    return shown;
}

QString escapedInput(const QString& text)
{
    return escapedInput(QByteArrayView(text.toUtf8()));
}
