/*
 * Shell sort over the history array from index 1, with each gap half the one before, rounded to
 * even.
 */
#include "selection/HistorySort.h"

#include <utility>

int halfRoundedToEven(int n)
{
    const int half = n / 2;
    return n % 2 == 1 && half % 2 == 1 ? half + 1 : half;
}

std::vector<int> shellSortGaps(int n)
{
    std::vector<int> gaps;
    // For 100 entries the gaps are 50, 25, 12, 6, 3, 2, 1, since 25 halves to 12 and 3 to 2.
    for (int gap = halfRoundedToEven(n); gap > 0; gap = halfRoundedToEven(gap))
        gaps.push_back(gap);
    return gaps;
}

void shellSortHistory(std::array<QString, 101>& history, int count)
{
    for (const int gap : shellSortGaps(count)) {
        for (int i = gap; i < count; ++i) {
            for (int j = i - gap + 1; j > 0 && history[j] > history[j + gap]; j -= gap)
                std::swap(history[j], history[j + gap]);
        }
    }
}
