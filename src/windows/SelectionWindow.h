#pragma once

#include "widgets/Colour.h"
#include "widgets/SelectionControls.h"
#include "windows/Twips.h"

#include <QWidget>

class FolderAccess;

// The text file selection window's layout: every control at its designed place with its
// text, tooltip and colour. It wires no behaviour; the selection handlers answer it.
class SelectionWindow : public QWidget {
    Q_OBJECT
public:
    // The drive, folder and file lists browse through the folder access.
    explicit SelectionWindow(FolderAccess& folders, QWidget* parent = nullptr);

    SelectionControls& controls() { return controls_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createChoosers(FolderAccess& folders);
    void createButtons();
    void createLabels();
    void createFrames();
    void orderTabs();

    ColourButton* addButton(const char* name, const QString& caption, const TwipsRect& place, Colour colour,
                            const QString& tip);
    ColourLabel* addLabel(const char* name, const QString& caption, const TwipsRect& place, const QString& tip,
                          Qt::Alignment alignment = Qt::AlignLeft);
    void place(QWidget* control, const char* name, const TwipsRect& where, const QString& tip);

    SelectionControls controls_;
    bool shownBefore_ = false;
};
