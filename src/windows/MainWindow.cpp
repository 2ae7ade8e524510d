/*
 * Builds the main window's controls at fixed designed rectangles given in twips and stores each in
 * controls_, where it gets an object name matching its field, so other code can find and drive it.
 * No signal of any control is connected here. The constructor's order of create calls sets
 * stacking: frames and marks first, then boxes, buttons, choosers and labels, and orderTabs sets
 * the keyboard order last. On first show the window is centred and Start takes focus. A title-bar
 * close is refused here and passed on as the titleBarClose signal.
 */
#include "windows/MainWindow.h"

#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "windows/SansFont.h"
#include "widgets/ScaleBox.h"
#include "windows/ScreenCentring.h"
#include "widgets/ShapeWidget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <vector>

namespace {

// The ScaleBox under the slider shows these tick marks, and the one below it shows these figures.
const QString ScaleTicks = QStringLiteral(
    "|     |     |     |     |     |     |     |     |     |     |     |     |     |     |     |     |     |");
const QString ScaleRates = QStringLiteral(
    "|             41 35  24       17       14     10        8         7         6");

// Tips shared by several controls are kept once here, so all the controls of one group show the
// same text.
const QString CodesTip = QStringLiteral("Displays morse codes");
const QString ScaleTip = QStringLiteral("Scale for morse transmission rate as set by slider");
const QString PortTip = QStringLiteral("Allows correct printer port register to be selected (see Orvane text)");
const QString DriveTip = QStringLiteral(
    "Allows selection of drive used as default (see Notes via Text File Directory button)  ");
const QString StartTimeTip = QStringLiteral("Time at which transmission started");
const QString UpdateTimeTip = QStringLiteral("Time at which last word count was updated (on a 1-minute basis)");
const QString RateTip = QStringLiteral(
    "Number of \"words\" transmitted relative to Dits and Dahs sent per minute (see Orvane text)");
const QString TotalTip = QStringLiteral(
    "Total \"words\" transmitted since starting transmission (see Orvane text)");
const QString FileNameTip = QStringLiteral("Name of selected text file");

// The Morse question mark ..--.. drawn as six marks on one line.
constexpr int MarkTop = 1080;
// MarkLefts and MarkWidths pair by index, and every mark shares MarkTop and MarkHeight. The last
// mark ends at 4440 + 135 = 4575, inside Shape5's span of 2640 to 4695.
constexpr int MarkHeight = 135;
constexpr std::array<int, 6> MarkLefts{2760, 3120, 3360, 3720, 4080, 4440};
constexpr std::array<int, 6> MarkWidths{135, 135, 255, 255, 135, 135};

QString indexedName(const char* group, int index)
{
    // Names a member of a control array as group and index, so indexedName("Shape4", 2) gives
    // "Shape4(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(index);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Velkor"));
    setWindowTitle(QStringLiteral("Orvane Velkor Code Facility V1.0"));
    setFont(sansFont(SmallFontPixels));
    // Only the starting size: unlike ErrorWindow, which calls setFixedSize, this leaves the window
    // free to be resized.
    resize(twipsToPixels(9645), twipsToPixels(5715));
    // The controls record holds the window itself too, so users of controls_ reach it like any
    // control.
    controls_.Velkor = this;

    // Creation order is stacking order: the shapes lie beneath everything else.
    createShapes();
    createBoxes();
    createButtons();
    createChoosers();
    createLabels();
    orderTabs();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The base handling runs first; shownBefore_ then stops a later hide and show from recentring
    // the window or moving focus back to Start.
    QWidget::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    centreOnPrimaryScreen(*this);
    controls_.Start->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Whether closing ends the program is the system's decision, as with Quit.
    event->ignore();
    // Nothing closes here; the receiver of titleBarClose decides, so a title-bar close and Quit
    // can end the program the same way.
    emit titleBarClose();
}

void MainWindow::createShapes()
{
    MainControls& c = controls_;
    // Frames are created before the controls they surround, so those controls are stacked above
    // them.
    c.Shape1 = addFrame("Shape1", {1200, 3600, 2295, 1215});
    c.Shape2 = addFrame("Shape2", {4920, 4800, 1695, 735});
    c.Shape6 = addFrame("Shape6", {6720, 4800, 1335, 735});
    c.Shape3 = addFrame("Shape3", {8160, 4800, 1335, 735});
    c.Shape5 = addFrame("Shape5", {2640, 960, 2055, 375});
    // One mark for each entry of Shape4, each placed from the six-entry MarkLefts and MarkWidths
    // at the same index.
    for (int i = 0; i < static_cast<int>(c.Shape4.size()); ++i) {
        auto* mark = new ShapeWidget(ShapeWidget::Form::Rectangle, Colours::White, 1, Colours::Red, this);
        mark->setObjectName(indexedName("Shape4", i));
        mark->setGeometry(toPixels({MarkLefts[i], MarkTop, MarkWidths[i], MarkHeight}));
        c.Shape4[i] = mark;
    }
}

void MainWindow::createBoxes()
{
    MainControls& c = controls_;

    c.Text1 = new DisplayBox(this);
    c.Text1->setObjectName(QStringLiteral("Text1"));
    c.Text1->setGeometry(toPixels({120, 1440, 4575, 1095}));
    // The display box alone among the boxes takes the large font.
    c.Text1->setFont(sansFont(LargeFontPixels));
    c.Text1->setToolTip(QStringLiteral("Displays text being input or output"));

    c.HScroll1 = new QScrollBar(Qt::Horizontal, this);
    c.HScroll1->setObjectName(QStringLiteral("HScroll1"));
    c.HScroll1->setGeometry(toPixels({120, 2640, 4575, 255}));
    // Values run from 1 to 40 and start at 6, and a click in the trough moves the value by 2.
    c.HScroll1->setRange(1, 40);
    c.HScroll1->setPageStep(2);
    c.HScroll1->setValue(6);

    // Both scale boxes span the slider's width of 4575, so their text lines up under it.
    c.Text2 = new ScaleBox(ScaleTicks, this);
    c.Text2->setObjectName(QStringLiteral("Text2"));
    c.Text2->setGeometry(toPixels({120, 2880, 4575, 285}));
    c.Text2->setToolTip(ScaleTip);

    c.Text3 = new ScaleBox(ScaleRates, this);
    c.Text3->setObjectName(QStringLiteral("Text3"));
    c.Text3->setGeometry(toPixels({120, 3240, 4575, 285}));
    c.Text3->setToolTip(ScaleTip);

    // Both listings share one place; the alphabetic one shows first.
    for (int i = 0; i < static_cast<int>(c.List1.size()); ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(indexedName("List1", i));
        list->setGeometry(toPixels({4920, 960, 4575, 3765}));
        list->setToolTip(CodesTip);
        c.List1[i] = list;
    }
    // Hiding index 0 leaves index 1 visible in the shared place, so index 1 is the listing seen
    // first.
    c.List1[0]->hide();
}

void MainWindow::createButtons()
{
    MainControls& c = controls_;
    // The buttons sit in two rows, at 240 and at 840; the codes buttons in the second group are
    // 615 tall, not 495.
    c.Start = addButton("Start", QStringLiteral(" Send Text File"), {120, 240, 1095, 495}, Colours::Green,
                        QStringLiteral("Sends selected text file as morse code to printer port pin DA0"));
    c.Paris = addButton("Paris", QStringLiteral("Send \"PARIS\""), {1320, 240, 1095, 495}, Colours::Green,
                        QStringLiteral("Repeatedly sends test word PARIS as morse code"));
    c.SendAll = addButton("SendAll", QStringLiteral("Send All Codes"), {2520, 240, 1095, 495}, Colours::Green,
                          QStringLiteral("Send full range of known morse codes"));
    c.ReadMorse = addButton("ReadMorse", QStringLiteral("Read Morse Input"), {3720, 240, 975, 495}, Colours::Green,
                            QStringLiteral("Reads morse code input via BUSY printer port pin"));
    c.Command2 = addButton("Command2", QStringLiteral("Codes - Alpha"), {4920, 240, 975, 615}, Colours::Cyan,
                           QStringLiteral("Displays known morse codes in alphanumeric order"));
    c.Command1 = addButton("Command1", QStringLiteral("Codes - Binary"), {6120, 240, 975, 615}, Colours::Green,
                           QStringLiteral("Displays known morse codes in binary value order"));
    c.Command3 = addButton("Command3", QStringLiteral("Hide Codes"), {7320, 240, 975, 615}, Colours::Green,
                           QStringLiteral("Hides display of morse codes"));
    c.Quit = addButton("Quit", QStringLiteral("Quit Velkor Program"), {8640, 240, 975, 615}, Colours::Yellow,
                       QStringLiteral("Final exit from program"));
    c.TextKey = addButton("TextKey", QStringLiteral("Send Text via Keyboard"), {120, 840, 1095, 495}, Colours::Green,
                          QStringLiteral("Send morse code for letters entered via keyboard"));
    c.MorseKey = addButton("MorseKey", QStringLiteral("Send Morse via Keyboard"), {1320, 840, 1095, 495},
                           Colours::Green,
                           QStringLiteral("Performs same action as a morse key when any keyboard key pressed "));
    // Edit TX Scales shows it, over the display box.
    c.SaveScales = addButton("SaveScales", QStringLiteral("Save TX Scales"), {1920, 1800, 975, 495}, Colours::Yellow,
                             QStringLiteral("Saves transmission rate scales disk for future use when program next run"));
    // Its place lies over Text1 at {120, 1440, 4575, 1095}, and because buttons are created after
    // boxes it stacks above the box when shown.
    c.SaveScales->hide();
    // Only index 0 of this group is created; its object name is written out rather than built with
    // indexedName.
    c.VelkorDirectory[0] = addButton(
        "VelkorDirectory(0)", QStringLiteral("Text File Directory"), {120, 3600, 975, 495}, Colours::Cyan,
        QStringLiteral("Accesses directory via which text file for transmission/viewing is made"));
    c.EditScales = addButton("EditScales", QStringLiteral("Edit TX Scales"), {3720, 3600, 975, 495}, Colours::Cyan,
                             QStringLiteral("Allows transmission rate scales to be altered"));
    c.ViewText = addButton("ViewText", QStringLiteral(" View Text File"), {120, 4200, 975, 495}, Colours::Cyan,
                           QStringLiteral("Displays text file contents"));
    // The only button in the platform's plain button colour rather than a highlight colour.
    c.StopIt = addButton("StopIt", QStringLiteral("Stop TX/RX"), {3720, 4200, 975, 495}, Colours::ButtonFace,
                         QStringLiteral("Stops transmission/reception of morse code "
                                        "(waits for word space before acting - see Orvane text)"));
    // Placed inside Shape6, whose span of 6720 to 8055 holds 6840 to 7935, with Label8 below it in
    // the same frame.
    c.SetRate = addButton("SetRate", QStringLiteral("Set Timing"), {6840, 4840, 1095, 375}, Colours::Green,
                          QStringLiteral("Calculates program's TX timing to match PC used (see Orvane text)"));
}

void MainWindow::createChoosers()
{
    MainControls& c = controls_;

    const std::array<QString, 3> portCaptions{QStringLiteral("378h"), QStringLiteral("278h"),
                                              QStringLiteral("3BCh")};
    // Captions and places pair by index with Option1; the first option sits on the lower row,
    // beside the other two, which are stacked.
    const std::array<TwipsRect, 3> portPlaces{{{5040, 5160, 735, 255}, {5760, 4920, 735, 255},
                                               {5760, 5160, 735, 255}}};
    // Sibling radio buttons exclude each other; they are the window's only ones.
    for (int i = 0; i < static_cast<int>(c.Option1.size()); ++i) {
        auto* option = new QRadioButton(portCaptions[i], this);
        option->setObjectName(indexedName("Option1", i));
        option->setGeometry(toPixels(portPlaces[i]));
        option->setToolTip(PortTip);
        c.Option1[i] = option;
    }
    // Checking the first option means one port is chosen from the start.
    c.Option1[0]->setChecked(true);

    c.Drive1 = new QComboBox(this);
    c.Drive1->setObjectName(QStringLiteral("Drive1"));
    // Lies inside Shape3 at 8160 to 9495, under the Drive label.
    c.Drive1->setGeometry(toPixels({8400, 5040, 975, 315}));
    c.Drive1->setToolTip(DriveTip);

    c.Timer1 = new QTimer(this);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    // A 1 ms precise timer, created stopped; nothing here starts it.
    c.Timer1->setInterval(1);
    c.Timer1->setTimerType(Qt::PreciseTimer);
}

void MainWindow::createLabels()
{
    MainControls& c = controls_;

    // Hidden at first, like Label3 below; both span the full width of their column on the top row.
    c.Label14 = addLabel("Label14", QStringLiteral("Click \"Stop\" first"), {120, 0, 4575, 255}, {}, Qt::AlignHCenter);
    c.Label14->setBackColour(Colours::Yellow);
    c.Label14->hide();

    c.Label3 = addLabel("Label3", QStringLiteral("Label3"), {4920, 0, 4575, 255},
                        QStringLiteral("The numbers represent the date & time "));
    c.Label3->setBackColour(Colours::Cyan);
    c.Label3->hide();

    // Lies over the question mark so that its tooltip shows there.
    c.Label6 = addLabel("Label6", QString(), {2640, 960, 2055, 375},
                        QStringLiteral("Of course you know what this says!"));
    // Made transparent so the marks beneath stay visible while the label's tooltip still shows
    // over the whole question mark.
    c.Label6->setTransparent();

    c.Label7 = addLabel("Label7", QStringLiteral("TX"), {1320, 3720, 375, 215},
                        QStringLiteral("Program now in transmission mode"), Qt::AlignHCenter);
    c.Label7->setBackColour(Colours::Red);
    QPalette onRed = c.Label7->palette();
    onRed.setColor(QPalette::WindowText, toQColor(Colours::HighlightText));
    // The palette is copied and only its text colour changed, so the caption is drawn in the
    // highlight text colour on the red background.
    c.Label7->setPalette(onRed);
    c.Label7->setFont(sansFont(SmallFontPixels, QFont::Bold));
    c.Label7->hide();

    // Array indices do not follow the screen order: indices 0, 2, 1 and 3 run top to bottom at
    // 3720, 3960, 4200 and 4440. Each caption in Label1 shares its tip with its value in Label2,
    // and the values show "-" until set.
    c.Label1[0] = addLabel("Label1(0)", QStringLiteral("Started"), {2040, 3720, 495, 255}, StartTimeTip,
                           Qt::AlignRight);
    c.Label2[0] = addLabel("Label2(0)", QStringLiteral("-"), {2640, 3720, 735, 255}, StartTimeTip);
    c.Label1[2] = addLabel("Label1(2)", QStringLiteral("Last WPM Time"), {1320, 3960, 1215, 255}, UpdateTimeTip,
                           Qt::AlignRight);
    c.Label2[2] = addLabel("Label2(2)", QStringLiteral("-"), {2640, 3960, 735, 255}, UpdateTimeTip);
    c.Label1[1] = addLabel("Label1(1)", QStringLiteral("Words per minute"), {1320, 4200, 1335, 255}, RateTip);
    c.Label2[1] = addLabel("Label2(1)", QStringLiteral("-"), {2640, 4200, 735, 255}, RateTip);
    c.Label1[3] = addLabel("Label1(3)", QStringLiteral("Total words"), {1320, 4440, 1215, 255}, TotalTip,
                           Qt::AlignRight);
    c.Label2[3] = addLabel("Label2(3)", QStringLiteral("-"), {2640, 4440, 735, 255}, TotalTip);

    c.Label10 = addLabel("Label10", QStringLiteral("Selected file ="), {120, 4920, 1035, 255}, FileNameTip);
    c.Label10->setBackColour(Colours::Yellow);
    // Shares the row at 4920 with Label10 and begins at 1200, just past Label10's end at 1155.
    c.Label9 = addLabel("Label9", QStringLiteral("Label9"), {1200, 4920, 2415, 255}, FileNameTip);
    c.Label13 = addLabel("Label13", QStringLiteral("Double-click on file name for full Path details"),
                         {120, 5160, 3135, 255}, QStringLiteral("Do as it says!"));
    c.Label13->setBackColour(Colours::Yellow);
    c.Label5 = addLabel("Label5", QStringLiteral("Hover mouse cursor over buttons/labels for functional description"),
                        {120, 5400, 4695, 255}, QStringLiteral("Just as you are doing now!"), Qt::AlignHCenter);
    c.Label5->setBackColour(Colours::Cyan);

    // Sits in Shape2's top-left area above the port options; Label12 does the same in Shape3 above
    // Drive1.
    c.Label11 = addLabel("Label11", QStringLiteral("Port"), {5160, 4900, 495, 255}, PortTip);
    c.Label11->setFont(sansFont(LargeFontPixels, QFont::Bold));
    // Inside Shape6 under SetRate, ending at 5490, inside the frame's bottom at 5535.
    c.Label8 = addLabel("Label8", QStringLiteral("Rate = 4700"), {6840, 5280, 1095, 210},
                        QStringLiteral("Timing calculation value used in transmission (see Orvane text)"),
                        Qt::AlignHCenter);
    c.Label12 = addLabel("Label12", QStringLiteral("Drive"), {8520, 4800, 735, 255}, DriveTip, Qt::AlignHCenter);
    c.Label12->setFont(sansFont(LargeFontPixels, QFont::Bold));
}

void MainWindow::orderTabs()
{
    const MainControls& c = controls_;
    // Tab order goes by use rather than by position: StopIt follows Start, and List1[1], the
    // listing shown first, comes before List1[0]. Frames, marks and labels are left out, so Tab
    // skips them.
    const std::vector<QWidget*> order{
        c.Start, c.StopIt, c.Paris, c.SendAll, c.ReadMorse, c.TextKey, c.MorseKey,
        c.Text1, c.HScroll1, c.Text2, c.Text3, c.SaveScales, c.EditScales,
        c.VelkorDirectory[0], c.ViewText, c.Command2, c.Command1, c.Command3, c.Quit,
        c.List1[1], c.List1[0], c.Option1[0], c.Option1[1], c.Option1[2], c.SetRate, c.Drive1};
    // Chains each control to the next, so Tab moves through the list in order.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

ColourButton* MainWindow::addButton(const char* name, const QString& caption, const TwipsRect& place,
                                    Colour colour, const QString& tip)
{
    auto* button = new ColourButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // Converted from twips at creation; nothing here moves the controls again when the window is
    // resized.
    button->setGeometry(toPixels(place));
    button->setBackColour(colour);
    button->setToolTip(tip);
    return button;
}

ColourLabel* MainWindow::addLabel(const char* name, const QString& caption, const TwipsRect& place,
                                  const QString& tip, Qt::Alignment alignment)
{
    auto* label = new ColourLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(toPixels(place));
    // AlignTop is always added, so a caption sits at the top of its box whatever horizontal
    // alignment is passed.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setToolTip(tip);
    return label;
}

ShapeWidget* MainWindow::addFrame(const char* name, const TwipsRect& place)
{
    // Navy rounded frames, line width 2, unlike the red frames of the error window.
    auto* frame = new ShapeWidget(ShapeWidget::Form::RoundedRectangle, Colours::Navy, 2, std::nullopt, this);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(toPixels(place));
    return frame;
}
