/*
 * Checks the file selection window against its designed form. The first test checks each control's
 * object name, parent, pixel geometry (converted from twips) and tooltip. The second checks the
 * fixed texts, alignments and colours. The third checks the fixed size, the title-bar buttons and
 * the centring on first show. Every test uses the fixture's window, built on a disk folder access
 * with a default drive map, and none of them makes a list browse, so only the state the window has
 * after construction is compared.
 */
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ShapeWidget.h"
#include "windows/SelectionWindow.h"
#include "windows/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Nearly every control shares this tooltip; only Notes, Quit, the two extension labels and the
// shapes differ.
const QString Notes = QStringLiteral("Click on the Notes button for details");
const QString Extension = QStringLiteral("File extension currently in use");

// One row of the design table. The place is kept in twips and converted only at comparison time,
// so the table reads as the form was laid out.
struct Designed {
    QWidget* control;
    const char* name;
    TwipsRect place;
    QString tip;
};

// The window alone: its lists are never asked to browse here.
class SelectionWindowLayout : public ::testing::Test {
protected:
    // Members are built in declaration order, so folders must stay above window, which is
    // constructed from it, and c must stay below window.
    DiskFolderAccess folders{DriveMap()};
    SelectionWindow window{folders};
    SelectionControls& c = window.controls();
};

TEST_F(SelectionWindowLayout, EveryControlHasItsDesignedNamePlaceAndTooltip)
{
    // Shape1 and Label13 share a top-left corner, with Label13 lying inside Shape1's area. The
    // shapes expect an empty tooltip rather than Notes.
    const std::vector<Designed> designed{
        {c.Label14, "Label14", {120, 120, 615, 255}, Notes},
        {c.Combo1, "Combo1", {720, 120, 5055, 315}, Notes},
        {c.FilterBox, "FilterBox", {120, 480, 1215, 255}, Notes},
        {c.Text2, "Text2", {1440, 480, 3135, 285}, Notes},
        {c.RefreshA, "RefreshA", {4800, 460, 975, 300}, Notes},
        {c.Defaultharddrive, "Defaultharddrive", {120, 840, 1215, 255}, Notes},
        {c.Drive1, "Drive1", {1440, 840, 975, 315}, Notes},
        {c.Notes, "Notes", {2520, 840, 735, 255}, QStringLiteral("Detailed notes about this screen")},
        {c.File1, "File1", {3360, 840, 2415, 4575}, Notes},
        {c.Dir1, "Dir1", {120, 1200, 2535, 2565}, Notes},
        {c.Label19, "Label19", {2640, 1440, 735, 255}, Extension},
        {c.Label20, "Label20", {2760, 1680, 495, 255}, Extension},
        {c.Shape3, "Shape3", {2715, 1425, 620, 495}, QString()},
        {c.Quit, "Quit", {2760, 2520, 495, 495}, QStringLiteral("Return to main screen")},
        {c.Text1, "Text1", {120, 3840, 3135, 285}, Notes},
        {c.Label2, "Label2", {120, 4200, 3135, 255}, Notes},
        {c.Label1, "Label1", {120, 4440, 3135, 375}, Notes},
        {c.Shape1, "Shape1", {120, 4920, 3135, 495}, QString()},
        {c.Label13, "Label13", {120, 4920, 3135, 255}, Notes},
        {c.Label12, "Label12", {120, 5160, 3135, 255}, Notes},
    };
    for (const Designed& d : designed) {
        // A null entry would crash the checks below, so it stops the test instead of only failing
        // it.
        ASSERT_NE(d.control, nullptr) << d.name;
        EXPECT_EQ(d.control->objectName(), QLatin1String(d.name));
        EXPECT_EQ(d.control->parentWidget(), &window) << d.name;
        // Exact equality: a change to toPixels or to any twips value here moves every expected
        // rectangle.
        EXPECT_EQ(d.control->geometry(), toPixels(d.place)) << d.name;
        EXPECT_EQ(d.control->toolTip(), d.tip) << d.name;
    }
    // The controls struct names the window itself under its form name, besides its children.
    EXPECT_EQ(c.VelkorDir, &window);
    EXPECT_EQ(window.objectName(), QStringLiteral("VelkorDir"));
}

TEST_F(SelectionWindowLayout, ShowsItsFixedTextsAndColours)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velkor Reader Drive, Folder and Directory File Selection"));
    EXPECT_EQ(c.Label14->text(), QStringLiteral("History:"));
    EXPECT_EQ(c.FilterBox->text(), QStringLiteral("Filter On/Off"));
    EXPECT_EQ(c.FilterBox->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(c.Defaultharddrive->text(), QStringLiteral("Hard Drive = C"));
    EXPECT_EQ(c.Label19->text(), QStringLiteral("EXT ="));
    EXPECT_EQ(c.Label20->text(), QStringLiteral("TXT"));
    EXPECT_EQ(c.Text1->text(), QStringLiteral("Selected File - Nil"));
    EXPECT_TRUE(c.Text1->isReadOnly());
    EXPECT_EQ(c.Label2->text(), QStringLiteral("File bytes = 0"));
    EXPECT_TRUE(c.Label1->text().isEmpty());
    EXPECT_EQ(c.Label13->text(), QStringLiteral("Double-click on file name to select and exit"));
    EXPECT_EQ(c.Label12->text(), QStringLiteral("Click on file name to view details"));
    // Only the horizontal-centre bit is tested, so vertical alignment flags may be set too.
    for (const ColourLabel* centred : {c.Label19, c.Label20, c.Label13, c.Label12})
        EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter) << centred->objectName().toStdString();

    EXPECT_EQ(c.RefreshA->text(), QStringLiteral("Refresh"));
    EXPECT_EQ(c.RefreshA->backColour(), Colours::Cyan);
    EXPECT_EQ(c.Notes->text(), QStringLiteral("NOTES"));
    EXPECT_EQ(c.Notes->backColour(), Colours::Cyan);
    EXPECT_EQ(c.Quit->text(), QStringLiteral("EXIT"));
    EXPECT_EQ(c.Quit->backColour(), Colours::Green);

    // Colours are compared through the Base palette role, the fill behind the editable or listed
    // text.
    EXPECT_EQ(c.Combo1->palette().color(QPalette::Base), toQColor(Colours::MenuBar));
    EXPECT_EQ(c.Text2->palette().color(QPalette::Base), toQColor(Colours::MenuBar));
    // The list type is spelled out because the four controls have different widget types.
    for (QWidget* face : std::initializer_list<QWidget*>{c.Drive1, c.File1, c.Dir1, c.Text1})
        EXPECT_EQ(face->palette().color(QPalette::Base), toQColor(Colours::ButtonFace)) << face->objectName().toStdString();

    EXPECT_EQ(c.Shape3->borderColour(), Colours::Black);
    EXPECT_EQ(c.Shape1->borderColour(), Colours::DarkBlue);
    EXPECT_EQ(c.Shape1->form(), ShapeWidget::Form::RoundedRectangle);
    EXPECT_TRUE(c.Combo1->isEditable());
}

TEST_F(SelectionWindowLayout, IsAFixedSizeWindowWithoutMinimiseOrMaximiseCentredWhenFirstShown)
{
    EXPECT_TRUE(window.isWindow());
    // Equal minimum and maximum sizes are what make the window fixed-size.
    EXPECT_EQ(window.minimumSize(), QSize(393, 372));
    EXPECT_EQ(window.maximumSize(), QSize(393, 372));
    // Each hint is tested as a single bit, so other window flags are free to change.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window.isModal());

    // The placement is only known after the window is shown and its events are processed.
    window.show();
    QApplication::processEvents();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Up to 2 pixels of drift is allowed, for halving odd frame sizes and for decorations the
    // platform adds.
    EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

} // namespace
