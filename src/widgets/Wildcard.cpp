/*
 * Matches a name against a wildcard pattern in one pass, comparing letters by case folding and, on
 * a mismatch, returning to the most recent star so that it swallows one more character.
 */
#include "widgets/Wildcard.h"

namespace {

bool sameLetter(QChar left, QChar right)
{
    // Case folding makes letters that differ only in case compare equal, so 'A' matches 'a'.
    return left.toCaseFolded() == right.toCaseFolded();
}

} // namespace

bool matchesWildcard(const QString& name, const QString& pattern)
{
    // Greedy matching that returns to the last star when a later part fails.
    int n = 0;
    int p = 0;
    // -1 means no star seen yet, so a mismatch before any star fails at once.
    int starAt = -1;
    int nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starAt = p++;
            nameAtStar = n;
        } else if (p < pattern.size() && (pattern.at(p) == QLatin1Char('?') || sameLetter(pattern.at(p), name.at(n)))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            // Retry with the last star covering one more character: "a*c" against "abc" fails at
            // 'c' against 'b', then resumes with 'c' against 'c'.
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}
