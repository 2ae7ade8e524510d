#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// Draws a row with its tabs expanded to fixed tab stops, so that the tab-separated
// columns of the code listings stand under the titles of their header row.
class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TabStopDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The distance between tab stops for a font: room for a nine-element code and a gap.
    static qreal tabStopDistance(const QFontMetricsF& metrics);
};

// Lets the list draw its rows at tab stops; the list owns the delegate.
void useTabStops(QListWidget* list);
