/*
 * Checks ErrorWindow as it is built. Each control reached through controls() must carry its
 * designed object name, and the fixed captions and colours must be set. The report labels must
 * start empty and wrap centred, and the window must have one fixed size with no minimise or
 * maximise button. It must open centred on first show but keep a position set later. The fixture
 * builds a new window for each test.
 */
#include "windows/ErrorWindow.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ShapeWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ErrorWindowLayout : public ::testing::Test {
protected:
    ErrorWindow window;
    // The reference points into the window's own controls; it is declared after window, so the
    // window exists before the reference is bound.
    ErrorControls& controls = window.controls();
};

TEST_F(ErrorWindowLayout, EveryControlIsReachableByItsDesignedName)
{
    const ErrorControls& c = controls;
    const std::vector<std::pair<const QObject*, const char*>> designed{
        {c.VelkorShowError, "VelkorShowError"}, {c.Shape1, "Shape1"}, {c.Label4, "Label4"}, {c.Label2, "Label2"},
        {c.Label3, "Label3"}, {c.Exit, "Exit"}, {c.Label6, "Label6"}, {c.Shape2, "Shape2"},
        {c.Label5, "Label5"}, {c.Label7, "Label7"}, {c.Label8, "Label8"}, {c.Label1, "Label1"}};

    for (const auto& [control, name] : designed) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName(), QLatin1String(name));
    }
}

TEST_F(ErrorWindowLayout, ShowsItsTitleAndFixedTexts)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane Velkor Reader Error Message"));
    const std::vector<std::pair<const QLabel*, const char*>> fixed{
        {controls.Label4, "SYSTEM MESSAGE"},
        {controls.Label5, "VORANT MESSAGE"},
        {controls.Label6, "Click OK to continue"},
        {controls.Label8, "If you cannot see a full file name, double click on it"}};
    for (const auto& [label, text] : fixed)
        EXPECT_EQ(label->text(), QLatin1String(text));
    EXPECT_EQ(controls.Exit->text(), QStringLiteral("OK"));
    EXPECT_EQ(controls.Exit->backColour(), Colours::Green);
}

TEST_F(ErrorWindowLayout, ReportLabelsStartEmptyAndWrapCentred)
{
    for (const ColourLabel* label : {controls.Label2, controls.Label3, controls.Label7, controls.Label1}) {
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_TRUE(label->wordWrap()) << label->objectName().toStdString();
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->objectName().toStdString();
    }
}

TEST_F(ErrorWindowLayout, IsAFixedSizeWindowWithoutMinimiseOrMaximise)
{
    EXPECT_TRUE(window.isWindow());
    // Equal minimum and maximum sizes fix the window at 312 by 284.
    EXPECT_EQ(window.minimumSize(), QSize(312, 284));
    EXPECT_EQ(window.maximumSize(), QSize(312, 284));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(ErrorWindowLayout, OpensCentredOnTheScreenAndStaysWhereTheUserMovedIt)
{
    window.show();
    QApplication::processEvents();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Up to 2 pixels of rounding are allowed between the frame's centre and the centre of the
    // available screen area.
    EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 2);

    window.hide();
    // Moving the window while it is hidden and then showing it again must not centre it anew.
    window.move(10, 10);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(10, 10));
}

} // namespace
