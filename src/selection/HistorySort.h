#pragma once

#include <QString>
#include <array>
#include <vector>

// Half of n rounded to the nearest whole number, a half to the even neighbour.
int halfRoundedToEven(int n);

// The gaps the history's Shell sort passes through for n entries, largest first.
std::vector<int> shellSortGaps(int n);

// Sorts entries 1 to count into ascending order by character code, in place: upper-case
// letters before lower-case ones, a path before any longer path that begins with it.
void shellSortHistory(std::array<QString, 101>& history, int count);
