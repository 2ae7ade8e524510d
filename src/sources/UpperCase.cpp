/*
 * Upper-cases each character, except one whose capital lies above 0xFF, which stays as it is.
 */
#include "sources/UpperCase.h"

QString upperCaseLatin1(const QString& text)
{
    QString upper = text;
    for (QChar& character : upper) {
        const QChar capital = character.toUpper();
        if (capital.unicode() <= 0xFF)
            character = capital;
    }
    return upper;
}
