#pragma once

#include <QString>

// Upper case within the single-byte character set: a letter whose capital lies outside
// it (such as ÿ) stays as it is, so every character keeps a code below 256.
QString upperCaseLatin1(const QString& text);
