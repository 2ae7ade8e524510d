#include "widgets/DisplayBox.h"

#include <QKeyEvent>

#include <utility>

DisplayBox::DisplayBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLocked(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    releaseWait_.setSingleShot(true);
    releaseWait_.setTimerType(Qt::PreciseTimer);
    releaseWait_.setInterval(ReleaseWaitMilliseconds);
    connect(&releaseWait_, &QTimer::timeout, this, &DisplayBox::endReleaseWait);
}

void DisplayBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // A locked box still shows a caret and takes the keys, as the design expects.
    setTextInteractionFlags(locked ? Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse
                                   : Qt::TextEditorInteraction);
}

void DisplayBox::showLine(const QString& line)
{
    if (line.size() <= LongestShownLine)
        setPlainText(line);
    else
        setPlainText(line.left(LongestShownLine) + QChar(0x2026));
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

void DisplayBox::settleRelease()
{
    releaseWait_.stop();
    if (const std::optional<int> key = std::exchange(heldRelease_, std::nullopt))
        emit keyReleased(*key);
}

void DisplayBox::endReleaseWait()
{
    // A timer firing late means the window was held up, and the press may be waiting behind
    // the timer in the event queue: wait once more with the queue running freely.
    if (releaseWaited_.elapsed() > 2 * ReleaseWaitMilliseconds) {
        releaseWaited_.start();
        releaseWait_.start();
        return;
    }
    settleRelease();
}

void DisplayBox::keyPressEvent(QKeyEvent* event)
{
    if (heldRelease_ == event->key()) {
        // The held release and this press are the two halves of an auto-repeat: the key is still down.
        releaseWait_.stop();
        heldRelease_.reset();
    } else {
        // Another key: the held release was real and goes first.
        settleRelease();
    }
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
    // Without final releases the platform does not flag every auto-repeated release (X11 flags one
    // only when the press behind it has already been read), so each release waits a moment for that press.
    if (!event->isAutoRepeat()) {
        settleRelease();
        if (releasesFinal_) {
            emit keyReleased(event->key());
        } else {
            heldRelease_ = event->key();
            releaseWaited_.start();
            releaseWait_.start();
        }
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void DisplayBox::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit clicked();
}
