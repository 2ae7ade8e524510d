/*
 * Draws list rows with their tabs expanded to fixed stops, ten '0' widths apart. The style still
 * draws each row's background, selection and focus frame, with the text removed; the delegate then
 * draws the text in the style's text area. The size hint widens a row to its tab-expanded width,
 * so the list can scroll to the last column.
 */
#include "codes/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

QTextOption tabbedLine(const QFontMetricsF& metrics, Qt::Alignment alignment)
{
    QTextOption line(alignment);
    line.setWrapMode(QTextOption::NoWrap);
    line.setTabStopDistance(TabStopDelegate::tabStopDistance(metrics));
    return line;
}

// The width of a line whose every tab moves on to the next tab stop.
qreal expandedWidth(const QFontMetricsF& metrics, const QString& text)
{
    const qreal stop = TabStopDelegate::tabStopDistance(metrics);
    const QStringList fields = text.split(QLatin1Char('\t'));
    qreal width = 0;
    for (int i = 0; i + 1 < fields.size(); ++i)
        width = (std::floor((width + metrics.horizontalAdvance(fields.at(i))) / stop) + 1) * stop;
    return width + metrics.horizontalAdvance(fields.last());
}

QStyle* styleOf(const QStyleOptionViewItem& item)
{
    // An item with no widget falls back to the application's style.
    return item.widget ? item.widget->style() : QApplication::style();
}

// The palette group the style itself would draw the row's text in.
QPalette::ColorGroup textGroup(const QStyleOptionViewItem& item)
{
    if (!item.state.testFlag(QStyle::State_Enabled))
        return QPalette::Disabled;
    return item.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

} // namespace

TabStopDelegate::TabStopDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

qreal TabStopDelegate::tabStopDistance(const QFontMetricsF& metrics)
{
    return 10 * metrics.horizontalAdvance(QLatin1Char('0'));
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // Cleared so that drawControl paints no text of its own under the tabbed text.
    item.text.clear();

    // The style draws the background, the selection and the focus frame; the text is ours.
    QStyle* style = styleOf(item);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const bool selected = item.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setFont(item.font);
    // Selected rows take the highlighted-text colour of the same enabled and active group the
    // style would use.
    painter->setPen(item.palette.color(textGroup(item), selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(textArea), text, tabbedLine(QFontMetricsF(item.font), item.displayAlignment));
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The focus-frame margin plus one pixel, on each side.
    const int margins = 2 * (styleOf(item)->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, item.widget) + 1);
    const qreal width = expandedWidth(QFontMetricsF(item.font), item.text) + margins;

    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The wider of the base hint and the tabbed width, so rows without tabs keep the base size.
    size.setWidth(std::max(size.width(), static_cast<int>(std::ceil(width))));
    return size;
}

void useTabStops(QListWidget* list)
{
    // The list is the delegate's parent, so the list deletes it.
    list->setItemDelegate(new TabStopDelegate(list));
}
