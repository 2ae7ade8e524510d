#pragma once

#include <QComboBox>
#include <QStringList>

// The history box: a combo box with an editable text line whose items stay in alphabetical
// order (letter case aside) whatever the order they are added in. Adding an item leaves the
// text line alone; the user's pick of an item shows as activated().
class HistoryBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }
    void addSorted(const QString& item);
    QStringList items() const;
};
