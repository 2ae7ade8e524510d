/*
 * Checks MainWindow as it is built. Every control in controls() must have its designed object name
 * and be the only child by that name, and captions and tooltips must keep their exact blanks and
 * quotes. Scales, button colours, marks, lists, notices, timer and focus must start in their
 * designed state. Closing from the title bar must emit titleBarClose while the window stays open.
 * The fixture builds a window for each test; showWindow shows it, makes it active and processes
 * pending events, which the tests that read visibility or focus need.
 */
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "windows/MainWindow.h"
#include "widgets/ScaleBox.h"
#include "widgets/ShapeWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class MainWindowLayout : public ::testing::Test {
protected:
    void showWindow()
    {
        window.show();
        // Only an active window gives keyboard focus to a child, which the focus test reads.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    MainWindow window;
    // The reference is bound after window is built, because it is declared after window.
    MainControls& controls = window.controls();
};

TEST_F(MainWindowLayout, EveryControlIsReachableByItsDesignedName)
{
    const MainControls& c = controls;
    const std::vector<std::pair<const QObject*, const char*>> designed{
        {c.Velkor, "Velkor"}, {c.Start, "Start"}, {c.Paris, "Paris"}, {c.SendAll, "SendAll"},
        {c.ReadMorse, "ReadMorse"}, {c.Command1, "Command1"}, {c.Command2, "Command2"},
        {c.Command3, "Command3"}, {c.Quit, "Quit"}, {c.TextKey, "TextKey"}, {c.MorseKey, "MorseKey"},
        {c.SaveScales, "SaveScales"}, {c.VelkorDirectory[0], "VelkorDirectory(0)"},
        {c.EditScales, "EditScales"}, {c.ViewText, "ViewText"}, {c.StopIt, "StopIt"}, {c.SetRate, "SetRate"},
        {c.Text1, "Text1"}, {c.HScroll1, "HScroll1"}, {c.Text2, "Text2"}, {c.Text3, "Text3"},
        {c.List1[0], "List1(0)"}, {c.List1[1], "List1(1)"}, {c.Option1[0], "Option1(0)"},
        {c.Option1[1], "Option1(1)"}, {c.Option1[2], "Option1(2)"}, {c.Drive1, "Drive1"}, {c.Timer1, "Timer1"},
        {c.Label14, "Label14"}, {c.Label3, "Label3"}, {c.Label6, "Label6"}, {c.Label7, "Label7"},
        {c.Label1[0], "Label1(0)"}, {c.Label1[1], "Label1(1)"}, {c.Label1[2], "Label1(2)"},
        {c.Label1[3], "Label1(3)"}, {c.Label2[0], "Label2(0)"}, {c.Label2[1], "Label2(1)"},
        {c.Label2[2], "Label2(2)"}, {c.Label2[3], "Label2(3)"}, {c.Label10, "Label10"}, {c.Label9, "Label9"},
        {c.Label13, "Label13"}, {c.Label5, "Label5"}, {c.Label11, "Label11"}, {c.Label8, "Label8"},
        {c.Label12, "Label12"}, {c.Shape1, "Shape1"}, {c.Shape2, "Shape2"}, {c.Shape6, "Shape6"},
        {c.Shape3, "Shape3"}, {c.Shape5, "Shape5"}, {c.Shape4[0], "Shape4(0)"}, {c.Shape4[1], "Shape4(1)"},
        {c.Shape4[2], "Shape4(2)"}, {c.Shape4[3], "Shape4(3)"}, {c.Shape4[4], "Shape4(4)"},
        {c.Shape4[5], "Shape4(5)"}};

    for (const auto& [control, name] : designed) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName(), QLatin1String(name));
        // An entry that is the window itself is skipped, because findChild searches only the
        // window's children.
        if (control != &window) {
            EXPECT_EQ(window.findChild<QObject*>(QLatin1String(name)), control) << name << " is not a unique child";
        }
    }
}

TEST_F(MainWindowLayout, WindowCarriesItsTitleAndSize)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane Velkor Code Facility V1.0"));
    EXPECT_EQ(window.size(), QSize(643, 381));
}

enum class Part { Caption, Tooltip };

struct ShownText {
    const char* control;
    Part part;
    const char* expected;
};

// This fixture builds its own window, since it is a separate parameterized suite.
class MainWindowTexts : public ::testing::TestWithParam<ShownText> {
protected:
    MainWindow window;
};

// Buttons and labels give their text; any other widget gives a string that matches none of the
// expected captions, so it fails the test.
QString captionOf(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    return QStringLiteral("<no caption>");
}

TEST_P(MainWindowTexts, KeepsEveryBlankAndQuote)
{
    const ShownText& text = GetParam();
    const auto* control = window.findChild<QWidget*>(QLatin1String(text.control));
    ASSERT_NE(control, nullptr) << text.control;
    const QString shown = text.part == Part::Caption ? captionOf(*control) : control->toolTip();
    // Leading and trailing blanks and quotes must match character for character.
    EXPECT_EQ(shown, QString::fromLatin1(text.expected));
}

INSTANTIATE_TEST_SUITE_P(
    BlankSensitive, MainWindowTexts,
    ::testing::Values(
        ShownText{"Start", Part::Caption, " Send Text File"},
        ShownText{"ViewText", Part::Caption, " View Text File"},
        ShownText{"Paris", Part::Caption, "Send \"PARIS\""},
        ShownText{"Label14", Part::Caption, "Click \"Stop\" first"},
        ShownText{"MorseKey", Part::Tooltip, "Performs same action as a morse key when any keyboard key pressed "},
        ShownText{"Label3", Part::Tooltip, "The numbers represent the date & time "},
        ShownText{"Drive1", Part::Tooltip,
                  "Allows selection of drive used as default (see Notes via Text File Directory button)  "},
        ShownText{"Label12", Part::Tooltip,
                  "Allows selection of drive used as default (see Notes via Text File Directory button)  "},
        ShownText{"Label6", Part::Tooltip, "Of course you know what this says!"},
        ShownText{"Label1(1)", Part::Tooltip,
                  "Number of \"words\" transmitted relative to Dits and Dahs sent per minute (see Orvane text)"}),
    [](const ::testing::TestParamInfo<ShownText>& info) {
        // "Label1(1)" names the case Label1_1.
        std::string name;
        // Test names may hold only letters, digits and underscores, so "(" becomes "_" and ")" is
        // dropped; Label1(1) with a tooltip becomes Label1_1_Tooltip.
        for (const char* c = info.param.control; *c != '\0'; ++c) {
            if (*c == '(')
                name += '_';
            else if (*c != ')')
                name += *c;
        }
        return name + (info.param.part == Part::Caption ? "_Caption" : "_Tooltip");
    });

TEST_F(MainWindowLayout, ScalesStartWithTheirDesignedTexts)
{
    const auto* ticks = window.findChild<ScaleBox*>(QStringLiteral("Text2"));
    const auto* rates = window.findChild<ScaleBox*>(QStringLiteral("Text3"));
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(rates, nullptr);

    // 103 is 1 + 17 × 6: a bar, then seventeen runs of five blanks each followed by a bar, 18 bars
    // in all.
    EXPECT_EQ(ticks->text().size(), 103);
    EXPECT_EQ(ticks->text().count(QLatin1Char('|')), 18);
    EXPECT_EQ(ticks->text(), QStringLiteral("|") + QStringLiteral("     |").repeated(17));

    // Only the tokens between blanks and the total length of 77 are checked, so the spacing
    // between the figures may vary within that length.
    EXPECT_EQ(rates->text().size(), 77);
    EXPECT_EQ(rates->text().split(QLatin1Char(' '), Qt::SkipEmptyParts),
              QStringList({"|", "41", "35", "24", "17", "14", "10", "8", "7", "6"}));
    EXPECT_TRUE(ticks->isLocked());
    EXPECT_TRUE(rates->isLocked());
}

TEST_F(MainWindowLayout, ButtonsOpenInTheIdleColours)
{
    // Each button's colour before any action; StopIt alone uses the plain ButtonFace colour.
    const std::vector<std::pair<const char*, Colour>> idle{
        {"Start", Colours::Green}, {"Paris", Colours::Green}, {"SendAll", Colours::Green},
        {"ReadMorse", Colours::Green}, {"Command2", Colours::Cyan}, {"Command1", Colours::Green},
        {"Command3", Colours::Green}, {"Quit", Colours::Yellow}, {"TextKey", Colours::Green},
        {"MorseKey", Colours::Green}, {"SaveScales", Colours::Yellow}, {"VelkorDirectory(0)", Colours::Cyan},
        {"EditScales", Colours::Cyan}, {"ViewText", Colours::Cyan}, {"StopIt", Colours::ButtonFace},
        {"SetRate", Colours::Green}};

    for (const auto& [name, colour] : idle) {
        const auto* button = window.findChild<ColourButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->backColour(), colour) << name;
    }
}

TEST_F(MainWindowLayout, OnlyTheAlphabeticListingShowsInTheSharedPlace)
{
    showWindow();
    const auto* unsorted = window.findChild<QListWidget*>(QStringLiteral("List1(0)"));
    const auto* alphabetic = window.findChild<QListWidget*>(QStringLiteral("List1(1)"));
    ASSERT_NE(unsorted, nullptr);
    ASSERT_NE(alphabetic, nullptr);

    // Both listings take the same rectangle, and after show only the alphabetic one is visible
    // there.
    EXPECT_EQ(unsorted->geometry(), alphabetic->geometry());
    EXPECT_FALSE(unsorted->isVisible());
    EXPECT_TRUE(alphabetic->isVisible());
}

TEST_F(MainWindowLayout, NoticesAndSaveButtonWaitHiddenAfterShow)
{
    showWindow();
    // These notices and the save button must be hidden once the window is shown, while Label9 must
    // be visible.
    for (const char* name : {"Label14", "Label3", "Label7", "SaveScales"}) {
        const auto* control = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isVisible()) << name;
    }
    EXPECT_TRUE(controls.Label9->isVisible());
}

TEST_F(MainWindowLayout, SixRedMarksSpellTheQuestionMark)
{
    QString spelt;
    int previousRight = -1;
    // Each mark reads as a dash when it is wider than tall and as a dot otherwise, in
    // left-to-right order.
    for (int i = 0; i < 6; ++i) {
        const auto* mark = window.findChild<ShapeWidget*>(QStringLiteral("Shape4(%1)").arg(i));
        ASSERT_NE(mark, nullptr) << i;
        EXPECT_EQ(mark->fillColour(), std::optional<Colour>(Colours::Red));
        EXPECT_EQ(mark->y(), controls.Shape4[0]->y()) << "all on one line";
        // previousRight starts at -1, so the first mark may sit at x 0; every later mark must
        // start right of the previous mark's right edge.
        EXPECT_GT(mark->x(), previousRight) << "left to right without touching";
        previousRight = mark->geometry().right();
        spelt += mark->width() > mark->height() ? QLatin1Char('-') : QLatin1Char('.');
    }
    EXPECT_EQ(spelt, QStringLiteral("..--.."));
}

TEST_F(MainWindowLayout, MarksLieInsideTheirFrameUnderTheTooltipLabel)
{
    const QRect frame = controls.Shape5->geometry();
    // Label6 covers exactly the Shape5 frame, and every mark must lie inside that frame.
    EXPECT_EQ(controls.Label6->geometry(), frame);
    EXPECT_TRUE(controls.Label6->isTransparent());
    for (const ShapeWidget* mark : controls.Shape4)
        EXPECT_TRUE(frame.contains(mark->geometry()));
    // childAt at a mark's centre finds Label6, so the label is stacked above the marks.
    EXPECT_EQ(window.childAt(controls.Shape4[2]->geometry().center()), controls.Label6)
        << "the tooltip label must lie above the marks";
}

TEST_F(MainWindowLayout, SaveButtonLiesAboveTheDisplayBox)
{
    // SaveScales starts hidden; once shown, the widget at its centre must be the button itself,
    // not the display box.
    controls.SaveScales->show();
    EXPECT_EQ(window.childAt(controls.SaveScales->geometry().center()), controls.SaveScales);
}

TEST_F(MainWindowLayout, FocusOpensOnStartWithStopNextInTabOrder)
{
    showWindow();
    EXPECT_TRUE(controls.Start->hasFocus());
    // Start holds focus when the window opens, and StopIt must come next in the focus chain.
    EXPECT_EQ(controls.Start->nextInFocusChain(), controls.StopIt);
}

TEST_F(MainWindowLayout, PortButtonsExcludeEachOtherAndStartOnTheFirst)
{
    EXPECT_TRUE(controls.Option1[0]->isChecked());
    // Checking the third button must uncheck the first two, so the three exclude each other.
    controls.Option1[2]->setChecked(true);
    EXPECT_FALSE(controls.Option1[0]->isChecked());
    EXPECT_FALSE(controls.Option1[1]->isChecked());
}

TEST_F(MainWindowLayout, TimerIsReadyForOneMillisecondTicksButStopped)
{
    showWindow();
    // The timer is set to a 1 ms precise repeating interval but must not be running, even after
    // show.
    EXPECT_EQ(controls.Timer1->interval(), 1);
    EXPECT_EQ(controls.Timer1->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(controls.Timer1->isSingleShot());
    EXPECT_FALSE(controls.Timer1->isActive());
}

TEST_F(MainWindowLayout, DisplayBoxStartsLockedAndEmpty)
{
    EXPECT_TRUE(controls.Text1->isLocked());
    EXPECT_TRUE(controls.Text1->toPlainText().isEmpty());
}

TEST_F(MainWindowLayout, TitleBarCloseIsReportedButLeavesTheWindowOpen)
{
    showWindow();
    int reports = 0;
    QObject::connect(&window, &MainWindow::titleBarClose, [&reports] { ++reports; });

    // close() returns false when the close is refused; the window must stay visible, and exactly
    // one report must be counted.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
