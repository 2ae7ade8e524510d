#pragma once

#include <QString>

class QListWidget;

// The order of the alphabetical code listing: letters compared without regard to case,
// a blank before every other character (the tab included), other characters by their code.
// A row that is a prefix of another comes first.
bool listingOrderLess(const QString& a, const QString& b);

// Adds the row at its place in listing order, after any equal rows already there.
// The list's own sorting stays off, so the order is ours on every platform.
void insertSorted(QListWidget* list, const QString& row);
