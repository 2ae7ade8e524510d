#include "widgets/DisplayBox.h"

#include <QKeyEvent>

DisplayBox::DisplayBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLocked(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void DisplayBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // A locked box still shows a caret and takes the keys, as the design expects.
    setTextInteractionFlags(locked ? Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse
                                   : Qt::TextEditorInteraction);
}

void DisplayBox::appendText(const QString& text)
{
    moveCursor(QTextCursor::End);
    insertPlainText(text);
}

void DisplayBox::repaintNow()
{
    viewport()->repaint();
}

void DisplayBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    int charCode = -1;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        charCode = 13;
    else if (typed.size() == 1 && typed.at(0).unicode() <= 0xFF)
        charCode = typed.at(0).unicode();
    if (charCode >= 0)
        emit keyPressed(charCode);
    QPlainTextEdit::keyPressEvent(event);
}

void DisplayBox::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
    QPlainTextEdit::keyReleaseEvent(event);
}

void DisplayBox::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit clicked();
}
