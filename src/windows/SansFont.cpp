#include "windows/SansFont.h"

#include <QStringList>

namespace {
constexpr int CondensedStretch = 95;
}

QFont sansFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // These faces run a little wider than the designed one; slight condensing keeps captions inside.
    font.setStretch(CondensedStretch);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}
