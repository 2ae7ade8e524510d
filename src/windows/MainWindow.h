#pragma once

#include "widgets/Colour.h"
#include "widgets/MainControls.h"
#include "windows/Twips.h"

#include <QWidget>

// The main window's layout: every control at its designed place with its caption,
// tooltip, colour and font. It wires no behaviour; handlers are connected elsewhere.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    MainControls& controls() { return controls_; }

signals:
    // The user closed the window from its title bar; the window itself stays open.
    void titleBarClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createShapes();
    void createButtons();
    void createBoxes();
    void createChoosers();
    void createLabels();
    void orderTabs();

    ColourButton* addButton(const char* name, const QString& caption, const TwipsRect& place,
                            Colour colour, const QString& tip);
    ColourLabel* addLabel(const char* name, const QString& caption, const TwipsRect& place,
                          const QString& tip, Qt::Alignment alignment = Qt::AlignLeft);
    ShapeWidget* addFrame(const char* name, const TwipsRect& place);

    MainControls controls_;
    bool shownBefore_ = false;
};
