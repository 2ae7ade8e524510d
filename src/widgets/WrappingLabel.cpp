/*
 * Measures and draws the label's text through one QTextLayout routine, layOut, so heightForWidth,
 * shownLines and paintEvent all break lines at the same places for a given width. Margins are
 * taken off the width before layout and added back to the height.
 */
#include "widgets/WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

WrappingLabel::WrappingLabel(const QString& caption, QWidget* parent)
    : ColourLabel(caption, parent)
{
    setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const
{
    QTextLayout layout;
    const QMargins margins = contentsMargins();
    // The width given is the whole widget's, so margins come off before wrapping and are added
    // back to the text height.
    return layOut(layout, width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

QStringList WrappingLabel::shownLines() const
{
    QTextLayout layout;
    layOut(layout, contentsRect().width());
    QStringList lines;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        // Each line's start and length index into text(), so the lines in order cover the whole
        // text with nothing left out.
        lines.append(text().mid(line.textStart(), line.textLength()));
    }
    return lines;
}

void WrappingLabel::paintEvent(QPaintEvent* event)
{
    // The background is filled before this; a label of this kind draws no frame.
    Q_UNUSED(event);
    const QRect area = contentsRect();
    QTextLayout layout;
    layOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Same width and origin as shownLines uses, so what is painted breaks exactly where shownLines
    // reports.
    layout.draw(&painter, area.topLeft());
}

int WrappingLabel::layOut(QTextLayout& layout, int width) const
{
    // Only the horizontal alignment bits are kept; vertical placement is fixed by stacking lines
    // from 0 downward.
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    // Breaks at word boundaries first and falls back to breaking inside a word only when it alone
    // is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text());
    layout.setFont(font());
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Includes leading in each line's height so the stacked lines get their normal spacing.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Rounds up so a text 31.2 pixels tall asks for 32, and the last line is not clipped.
    return static_cast<int>(std::ceil(height));
}
