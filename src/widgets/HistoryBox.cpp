#include "widgets/HistoryBox.h"

#include "platform/files/NameOrder.h"

HistoryBox::HistoryBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Only the program adds items; Enter in the text line adds nothing.
    setInsertPolicy(QComboBox::NoInsert);
}

void HistoryBox::addSorted(const QString& item)
{
    int place = 0;
    while (place < count() && !sortsBefore(item, itemText(place)))
        ++place;
    const QString shown = text();
    insertItem(place, item);
    setEditText(shown);
}

QStringList HistoryBox::items() const
{
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all.append(itemText(i));
    return all;
}
