#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <optional>

// The multi-line display box. While locked the user cannot change its text, but it
// still takes the focus, clicks and keys, which its handlers see first.
class DisplayBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The most of one line the box shows: a line this long lays out in a few milliseconds
    // even without a blank to wrap at, where a line of megabytes would hold the window for minutes.
    static constexpr int LongestShownLine = 4096;
    // Unless releases are final, how long a key's release is held back waiting for the press that
    // would make it half of an auto-repeat: the server sends the pair together and its press reaches
    // the box some 0.2 ms after the release (a few ms on a loaded machine); a real release has no
    // press behind it.
    static constexpr int ReleaseWaitMilliseconds = 10;

    explicit DisplayBox(QWidget* parent = nullptr);

    // Final releases: the windowing system sends a held key's auto-repeat as presses only, so
    // every release it sends is a real one and is reported at once. Otherwise (the default) each
    // release waits for the press that would pair it with an auto-repeat.
    void setReleasesFinal(bool releasesFinal) { releasesFinal_ = releasesFinal; }

    void setLocked(bool locked);
    bool isLocked() const { return isReadOnly(); }
    // Shows one line of text in place of what the box held; of a line longer than
    // LongestShownLine, its beginning and an ellipsis.
    void showLine(const QString& line);
    // Adds text at the end, on the same line.
    void appendText(const QString& text);
    // Draws the box now: the sending and reading loops keep the event loop busy.
    void repaintNow();
    // Ends the wait for an auto-repeat's press: a release still held back is reported now.
    // The box's own timer calls it once the wait is over.
    void settleRelease();

signals:
    // A character was typed (its single-byte character code); auto-repeats included.
    void keyPressed(int charCode);
    // A key was really released; the release half of an auto-repeat is not reported,
    // whether or not the platform flags it.
    void keyReleased(int key);
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void endReleaseWait();

    QTimer releaseWait_;
    QElapsedTimer releaseWaited_;
    std::optional<int> heldRelease_;
    bool releasesFinal_ = false;
};
