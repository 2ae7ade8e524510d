#pragma once

#include "widgets/ColourLabel.h"

#include <QStringList>

class QTextLayout;

// A label whose text wraps at blanks and, where a word is wider than the label (a path
// without blanks), inside the word, so that no character runs past its right edge.
// Its height for a width is the height of the text so wrapped.
class WrappingLabel : public ColourLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& caption, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    // The text line by line as the label shows it at its width; together they are the whole text.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Breaks the text into lines of this width, one below the other; returns their height.
    int layOut(QTextLayout& layout, int width) const;
};
