#pragma once

#include <QString>

// Alphabetical order as lists show names: letter case aside, and among names that differ
// only in case, by character code.
inline bool sortsBefore(const QString& left, const QString& right)
{
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}
