#pragma once

#include <QPlainTextEdit>

// The multi-line display box. While locked the user cannot change its text, but it
// still takes the focus, clicks and keys, which its handlers see first.
class DisplayBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DisplayBox(QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool isLocked() const { return isReadOnly(); }
    // Adds text at the end, on the same line.
    void appendText(const QString& text);
    // Draws the box now: the sending and reading loops keep the event loop busy.
    void repaintNow();

signals:
    // A character was typed (its single-byte character code); auto-repeats included.
    void keyPressed(int charCode);
    // A key was really released (auto-repeated releases are not reported).
    void keyReleased(int key);
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
