/*
 * Maps drive text to a combo-box row by its first letter, and keeps the program's selected row in
 * value_ apart from what the combo box shows. A pick from the popup is reverted at once and handed
 * out by signal; only setDrive moves value_, then runs the handler.
 */
#include "widgets/DriveList.h"

#include "platform/runtime/RunTimeError.h"

#include <utility>

int driveIndex(const QComboBox& list, const QString& text)
{
    if (text.isEmpty())
        return -1;
    // Only the first character counts: "C:\Texts" and "c" both find "c:".
    const QChar letter = text.at(0).toLower();
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i).startsWith(letter, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DriveList::offerPick);
}

void DriveList::setDrives(const QStringList& names)
{
    clear();
    addItems(names);
    value_ = names.isEmpty() ? -1 : 0;
    setCurrentIndex(value_);
}

QString DriveList::drive() const
{
    return value_ < 0 ? QString() : itemText(value_);
}

void DriveList::setDrive(const QString& text)
{
    const int index = driveIndex(*this, text);
    if (index < 0)
        throw RunTimeError::withNumber(ErrorNumber::DeviceUnavailable);
    if (index == value_)
        return;
    showIndex(index);
    if (changeHandler_)
        changeHandler_();
}

void DriveList::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
}

void DriveList::offerPick(int index)
{
    // The pick takes effect through setDrive, where its handler's failures can be caught.
    const QString name = itemText(index);
    // Puts back the row the user's pick replaced, so the list keeps showing value_ until setDrive
    // accepts the name.
    showIndex(value_);
    emit chosen(name);
}

void DriveList::showIndex(int index)
{
    value_ = index;
    setCurrentIndex(index);
}
