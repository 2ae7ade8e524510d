#pragma once

#include <QString>
#include <QtGlobal>

// The whole number a line starts with: leading blanks are skipped, an optional sign is taken,
// and reading stops at the first character that cannot continue the number. No number gives 0.
// A number too large to hold raises error 6.
qint64 leadingNumber(const QString& text);
