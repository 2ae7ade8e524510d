#pragma once

#include "widgets/Colour.h"

#include <QPushButton>

// A button drawn in its own background colour, with its caption wrapped over as
// many lines as it needs, like the graphical-style buttons of the original design.
class ColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourButton(const QString& caption, QWidget* parent = nullptr);

    void setBackColour(Colour colour);
    Colour backColour() const { return backColour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour backColour_ = Colours::ButtonFace;
};
