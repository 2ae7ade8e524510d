/*
 * Builds the file selection window's fixed layout: the constructor creates the choosers, buttons,
 * labels and then the frames, each placed from twips through place(), and finally chains the tab
 * order. Every control is stored in controls_ so other code can reach it. Creation order also sets
 * stacking among siblings, which is why the frames come last. The window is centred on the primary
 * screen only on its first show.
 */
#include "windows/SelectionWindow.h"

#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "windows/SansFont.h"
#include "windows/ScreenCentring.h"
#include "widgets/ShapeWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <vector>

namespace {

// Shared tooltip for nearly every control; only the extension labels, Notes and Quit carry their
// own.
const QString NotesTip = QStringLiteral("Click on the Notes button for details");
const QString ExtensionTip = QStringLiteral("File extension currently in use");

// Text boxes and lists show the colour where their entries stand; combo boxes on their face.
void giveBackground(QWidget* control, Colour colour)
{
    // Works on a copy of the control's palette and sets both roles, so one call serves text boxes,
    // lists and combo boxes alike.
    QPalette shades = control->palette();
    shades.setColor(QPalette::Base, toQColor(colour));
    shades.setColor(QPalette::Button, toQColor(colour));
    control->setPalette(shades);
}

} // namespace

// With CustomizeWindowHint only the listed hints apply: a title and a close button.
SelectionWindow::SelectionWindow(FolderAccess& folders, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VelkorDir"));
    setWindowTitle(QStringLiteral("Velkor Reader Drive, Folder and Directory File Selection"));
    setFont(sansFont(SmallFontPixels));
    // Rounded to the nearest pixel: 5895 twips gives (5895 + 7) / 15 = 393 and 5580 gives 372.
    setFixedSize(twipsToPixels(5895), twipsToPixels(5580));
    // The window itself is listed among the controls under its object name.
    controls_.VelkorDir = this;

    createChoosers(folders);
    createButtons();
    createLabels();
    createFrames();
    // Runs after every control exists, since setTabOrder links widgets already created.
    orderTabs();
}

void SelectionWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows keep whatever position the window has, so it is centred only once.
    if (shownBefore_)
        return;
    shownBefore_ = true;
    centreOnPrimaryScreen(*this);
}

void SelectionWindow::createChoosers(FolderAccess& folders)
{
    SelectionControls& c = controls_;

    c.Combo1 = new HistoryBox(this);
    // Example of the twips conversion: {720, 120, 5055, 315} becomes a 337 by 21 pixel box at 48,
    // 8.
    place(c.Combo1, "Combo1", {720, 120, 5055, 315}, NotesTip);
    giveBackground(c.Combo1, Colours::MenuBar);

    c.FilterBox = new QCheckBox(QStringLiteral("Filter On/Off"), this);
    place(c.FilterBox, "FilterBox", {120, 480, 1215, 255}, NotesTip);
    // The caption stands left of the box.
    c.FilterBox->setLayoutDirection(Qt::RightToLeft);

    c.Text2 = new QLineEdit(this);
    place(c.Text2, "Text2", {1440, 480, 3135, 285}, NotesTip);
    giveBackground(c.Text2, Colours::MenuBar);

    c.Drive1 = new DriveList(this);
    place(c.Drive1, "Drive1", {1440, 840, 975, 315}, NotesTip);
    giveBackground(c.Drive1, Colours::ButtonFace);

    // The file and folder lists share the folder access passed to the constructor.
    c.File1 = new FileList(folders, this);
    place(c.File1, "File1", {3360, 840, 2415, 4575}, NotesTip);
    giveBackground(c.File1, Colours::ButtonFace);

    c.Dir1 = new FolderList(folders, this);
    place(c.Dir1, "Dir1", {120, 1200, 2535, 2565}, NotesTip);
    giveBackground(c.Dir1, Colours::ButtonFace);

    c.Text1 = new FileNameBox(QStringLiteral("Selected File - Nil"), this);
    place(c.Text1, "Text1", {120, 3840, 3135, 285}, NotesTip);
    giveBackground(c.Text1, Colours::ButtonFace);
}

void SelectionWindow::createButtons()
{
    SelectionControls& c = controls_;
    c.RefreshA = addButton("RefreshA", QStringLiteral("Refresh"), {4800, 460, 975, 300}, Colours::Cyan, NotesTip);
    c.Notes = addButton("Notes", QStringLiteral("NOTES"), {2520, 840, 735, 255}, Colours::Cyan,
                        QStringLiteral("Detailed notes about this screen"));
    c.Quit = addButton("Quit", QStringLiteral("EXIT"), {2760, 2520, 495, 495}, Colours::Green,
                       QStringLiteral("Return to main screen"));
}

void SelectionWindow::createLabels()
{
    SelectionControls& c = controls_;
    c.Label14 = addLabel("Label14", QStringLiteral("History:"), {120, 120, 615, 255}, NotesTip);
    c.Defaultharddrive = addLabel("Defaultharddrive", QStringLiteral("Hard Drive = C"), {120, 840, 1215, 255}, NotesTip);
    c.Label19 = addLabel("Label19", QStringLiteral("EXT ="), {2640, 1440, 735, 255}, ExtensionTip, Qt::AlignHCenter);
    c.Label20 = addLabel("Label20", QStringLiteral("TXT"), {2760, 1680, 495, 255}, ExtensionTip, Qt::AlignHCenter);
    c.Label2 = addLabel("Label2", QStringLiteral("File bytes = 0"), {120, 4200, 3135, 255}, NotesTip);
    // Created with no caption; its text is left to whatever code fills it.
    c.Label1 = addLabel("Label1", QString(), {120, 4440, 3135, 375}, NotesTip);
    c.Label13 = addLabel("Label13", QStringLiteral("Double-click on file name to select and exit"),
                         {120, 4920, 3135, 255}, NotesTip, Qt::AlignHCenter);
    c.Label12 = addLabel("Label12", QStringLiteral("Click on file name to view details"), {120, 5160, 3135, 255},
                         NotesTip, Qt::AlignHCenter);
}

void SelectionWindow::createFrames()
{
    // Created last: the hint labels fill their frame edge to edge, and a frame beneath
    // them would not show. Frames take no clicks, so the controls under them still do.
    SelectionControls& c = controls_;
    c.Shape3 = new ShapeWidget(ShapeWidget::Form::RoundedRectangle, Colours::Black, 2, std::nullopt, this);
    c.Shape3->setObjectName(QStringLiteral("Shape3"));
    c.Shape3->setGeometry(toPixels({2715, 1425, 620, 495}));
    c.Shape1 = new ShapeWidget(ShapeWidget::Form::RoundedRectangle, Colours::DarkBlue, 2, std::nullopt, this);
    c.Shape1->setObjectName(QStringLiteral("Shape1"));
    c.Shape1->setGeometry(toPixels({120, 4920, 3135, 495}));
}

void SelectionWindow::orderTabs()
{
    const SelectionControls& c = controls_;
    // Labels and frames are left out; only these ten controls are chained, in this order.
    const std::vector<QWidget*> order{c.Combo1, c.FilterBox, c.Text2, c.RefreshA, c.Drive1, c.Notes,
                                      c.Dir1,   c.Quit,      c.File1, c.Text1};
    // Each pass links one control to the next, starting at 1 so the first pair is order[0] and
    // order[1].
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

ColourButton* SelectionWindow::addButton(const char* name, const QString& caption, const TwipsRect& where,
                                         Colour colour, const QString& tip)
{
    auto* button = new ColourButton(caption, this);
    // Every button goes through place(), so its geometry follows the same twips rounding as the
    // other controls.
    place(button, name, where, tip);
    button->setBackColour(colour);
    return button;
}

ColourLabel* SelectionWindow::addLabel(const char* name, const QString& caption, const TwipsRect& where,
                                       const QString& tip, Qt::Alignment alignment)
{
    auto* label = new ColourLabel(caption, this);
    place(label, name, where, tip);
    // AlignTop is always added, so a caption shorter than its box sits at the top whichever
    // horizontal alignment is asked.
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

void SelectionWindow::place(QWidget* control, const char* name, const TwipsRect& where, const QString& tip)
{
    // The name is read as Latin-1, which suits the plain ASCII literals passed here.
    control->setObjectName(QLatin1String(name));
    control->setGeometry(toPixels(where));
    control->setToolTip(tip);
}
