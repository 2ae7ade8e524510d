#pragma once

#include "widgets/ErrorControls.h"
#include "windows/GrowingPlaces.h"
#include "windows/Twips.h"

#include <QWidget>

// The error report window's layout: the platform's part above, the system's part below.
// It wires no behaviour; the reporting code fills and answers it. A message longer than its
// label's designed place is shown whole: the label grows and the window with it.
class ErrorWindow : public QWidget {
    Q_OBJECT
public:
    explicit ErrorWindow(QWidget* parent = nullptr);

    ErrorControls& controls() { return controls_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ColourLabel* addLabel(const char* name, const QString& text, const TwipsRect& place);
    ShapeWidget* addFrame(const char* name, const TwipsRect& place);
    // Places the controls for the texts they hold and sizes the window to them.
    void fitTexts();

    ErrorControls controls_;
    GrowingPlaces places_;
    bool shownBefore_ = false;
};
