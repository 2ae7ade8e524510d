#pragma once

#include <QString>

// True when the name matches the pattern without regard to letter case: "*" stands for any
// run of characters, "?" for any one character.
bool matchesWildcard(const QString& name, const QString& pattern);
