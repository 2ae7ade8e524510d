#pragma once

#include "widgets/ErrorControls.h"
#include "windows/Twips.h"

#include <QWidget>

// The error report window's layout: the platform's part above, the system's part below.
// It wires no behaviour; the reporting code fills and answers it.
class ErrorWindow : public QWidget {
    Q_OBJECT
public:
    explicit ErrorWindow(QWidget* parent = nullptr);

    ErrorControls& controls() { return controls_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ColourLabel* addLabel(const char* name, const QString& text, const TwipsRect& place);
    ShapeWidget* addFrame(const char* name, const TwipsRect& place);

    ErrorControls controls_;
    bool shownBefore_ = false;
};
