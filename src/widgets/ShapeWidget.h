#pragma once

#include "widgets/Colour.h"

#include <QWidget>
#include <optional>

// A drawn shape with no events: a rounded frame, or a filled rectangle with a border.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Form { RoundedRectangle, Rectangle };

    ShapeWidget(Form form, Colour border, int borderWidth, std::optional<Colour> fill, QWidget* parent = nullptr);

    Form form() const { return form_; }
    Colour borderColour() const { return border_; }
    std::optional<Colour> fillColour() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
    Colour border_;
    int borderWidth_;
    std::optional<Colour> fill_;
};
