/*
 * Converts text to single bytes: a character at or below 0xFF keeps its code, and any other
 * becomes '?'; a surrogate pair, being above 0xFF, gives one '?'.
 */
#include "platform/files/Latin1.h"

QByteArray toLatin1Bytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // A surrogate pair is one character and becomes one '?'.
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(character.unicode() <= 0xFF ? static_cast<char>(character.unicode()) : '?');
    }
    return bytes;
}
