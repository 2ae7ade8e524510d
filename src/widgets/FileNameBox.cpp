/*
 * A read-only line edit whose double-clicks run the base handler, then emit doubleClicked.
 */
#include "widgets/FileNameBox.h"

FileNameBox::FileNameBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setReadOnly(true);
}

void FileNameBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
