#include "codes/ListingOrder.h"

#include <QListWidget>
#include <algorithm>

namespace {

// Blanks rank below every character code; letters rank as their small form.
int rank(QChar character)
{
    if (character == QLatin1Char(' '))
        return -1;
    return character.toLower().unicode();
}

} // namespace

bool listingOrderLess(const QString& a, const QString& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](QChar x, QChar y) { return rank(x) < rank(y); });
}

void insertSorted(QListWidget* list, const QString& row)
{
    // The first row that the new one sorts before; equal rows stay in the order they came.
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (listingOrderLess(row, list->item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    list->insertItem(low, row);
}
