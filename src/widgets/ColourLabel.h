#pragma once

#include "widgets/Colour.h"

#include <QLabel>

// A label of plain text with an optional background colour (none means transparent) that reports
// double-clicks.
class ColourLabel : public QLabel {
    Q_OBJECT
public:
    explicit ColourLabel(const QString& caption, QWidget* parent = nullptr);

    void setBackColour(Colour colour);
    void setTransparent();
    bool isTransparent() const { return transparent_; }
    Colour backColour() const { return backColour_; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Colour backColour_ = Colours::ButtonFace;
    bool transparent_ = false;
};
