#pragma once

#include <QLineEdit>

// A read-only text box that reports double-clicks.
class FileNameBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FileNameBox(const QString& text, QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
