#pragma once

#include "widgets/Colour.h"

#include <QLineEdit>

// A one-line scale box under the speed slider: locked or editable, with a click event.
class ScaleBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ScaleBox(const QString& text, QWidget* parent = nullptr);

    void setLocked(bool locked) { setReadOnly(locked); }
    bool isLocked() const { return isReadOnly(); }
    void setBackColour(Colour colour);
    Colour backColour() const { return backColour_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Colour backColour_ = Colours::ButtonFace;
};
