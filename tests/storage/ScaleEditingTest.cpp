/*
 * Drives the scale editing handlers against the core rig's fake controls, files and desktop, with
 * a real scale file and error reporter wired in. Each test clicks the edit, scale box or save
 * handler and then checks which boxes are locked and coloured, whether the save button shows, the
 * beeps and message boxes, and what the scale file holds. The parameterised suite repeats the
 * checks for each listed running mode, where editing and saving must beep, show Label14 and move
 * focus to StopIt instead of acting.
 */
#include "CoreRig.h"
#include "errors/ErrorReporter.h"
#include "storage/ScaleEditing.h"
#include "storage/ScaleFile.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "widgets/ScaleBox.h"
#include "windows/ErrorWindow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The name the scale file is stored under in the fake files; the error report is expected to show
// this same name.
const QString ScalesName = QStringLiteral("VelkorScales.txt");

// The scale editing on the core rig, with the scale file it saves to and the error window
// that reports a failed save.
class ScaleEditingTest : public ::testing::Test {
protected:
    ScaleEditingTest()
    {
        // A scale file from an earlier save, which a refused save must leave alone.
        t.files.files[ScalesName] = ".ticks\r\n.rates\r\n";
    }

    MainControls& c() { return t.controls; }

    // Editing means both scale boxes are unlocked on a white back and the save button shows; not
    // editing means locked, ButtonFace and hidden. Each failure names the box it is about.
    void expectEditing(bool editing)
    {
        for (ScaleBox* box : {c().Text2, c().Text3}) {
            EXPECT_EQ(box->isLocked(), !editing) << box->objectName().toStdString();
            EXPECT_EQ(box->backColour(), editing ? Colours::White : Colours::ButtonFace) << box->objectName().toStdString();
        }
        EXPECT_EQ(c().SaveScales->isHidden(), !editing);
    }

    // A refusal beeps exactly once, so a test that checks two refusals resets the beep count in
    // between.
    void expectRefusal()
    {
        EXPECT_EQ(t.desktop.beeps, 1);
        EXPECT_FALSE(c().Label14->isHidden());
        EXPECT_TRUE(c().StopIt->hasFocus());
    }

    // Members are built in declaration order: the reporter and the scale file take parts of the
    // rig, and the editing object takes both of them, so it must come last.
    CoreRig t;
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{t.errorNote, t.state, errorWindow.controls(), t.controls, t.desktop};
    ScaleFile scaleFile{t.errorNote, t.controls, t.files};
    ScaleEditing editing{t.controls, t.guard, scaleFile, errorReporter, t.desktop};
};

TEST_F(ScaleEditingTest, EditingWhileIdleUnlocksTheBoxesAndShowsSave)
{
    expectEditing(false);
    editing.EditScales_Click();
    expectEditing(true);
    EXPECT_EQ(t.desktop.beeps, 0);
    EXPECT_TRUE(c().Label14->isHidden());
}

TEST_F(ScaleEditingTest, SavingWritesTheEditedTextsAndLocksTheBoxes)
{
    // The main window is activated so that the focus moved to StopIt can be observed.
    t.activateMainWindow();
    const bool binaryListingHidden = c().Command1->isHidden();
    editing.EditScales_Click();
    c().Text2->setText(QStringLiteral(" 5  10 "));
    c().Text3->setText(QStringLiteral("  rates"));

    editing.SaveScales_Click();

    // Each text is written behind a dot with a CRLF ending, its blanks kept exactly as typed.
    EXPECT_EQ(t.files.contents(ScalesName), QByteArray(". 5  10 \r\n.  rates\r\n"));
    expectEditing(false);
    EXPECT_EQ(t.desktop.beeps, 1);
    ASSERT_EQ(t.desktop.boxes.size(), 1u);
    EXPECT_EQ(t.desktop.boxes[0].text, QStringLiteral("Scales saved OK"));
    EXPECT_EQ(t.desktop.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(c().StopIt->hasFocus());
    // Saving leaves the visibility of Command1 as it was before.
    EXPECT_EQ(c().Command1->isHidden(), binaryListingHidden);
}

TEST_F(ScaleEditingTest, AFailedSaveIsReportedAndTheBoxesStayEditable)
{
    t.files.files[ScalesName] = ".old\r\n.old\r\n";
    editing.EditScales_Click();
    // Writes fail only from here on, after editing has started, so only the save meets the
    // failure.
    t.files.failWrites = true;

    editing.SaveScales_Click();

    // The old contents survive because the scale file reaches the stored file only when its writer
    // is closed.
    EXPECT_EQ(t.files.contents(ScalesName), QByteArray(".old\r\n.old\r\n"));
    expectEditing(true);
    ErrorControls& report = errorWindow.controls();
    EXPECT_FALSE(report.VelkorShowError->isHidden());
    EXPECT_EQ(report.Label7->text(), ScalesName);
    EXPECT_EQ(report.Label3->text(), QStringLiteral("Error number 61"));
    // No "saved OK" box appears when the save fails.
    EXPECT_TRUE(t.desktop.boxes.empty());
    // Once the error is reported, the error context is left empty.
    EXPECT_EQ(t.state.ErrorContext, QString());
}

TEST_F(ScaleEditingTest, AScaleBoxClickWhileIdleStartsEditing)
{
    editing.ScaleBox_Click();
    expectEditing(true);
    EXPECT_EQ(t.desktop.beeps, 0);
}

struct ModeCase {
    const char* name;
    int mode;
};

class ScaleEditingInMode : public ScaleEditingTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Each mode case starts with the main window active, so the focus on StopIt can be checked.
    void SetUp() override { t.activateMainWindow(); }
};

TEST_P(ScaleEditingInMode, ScaleBoxClickAndEditAreRefusedOnce)
{
    t.state.Mode = GetParam().mode;
    editing.ScaleBox_Click();
    expectEditing(false);
    expectRefusal();

    // Reset so that the second refusal's check of exactly one beep is about this click alone.
    t.desktop.beeps = 0;
    editing.EditScales_Click();
    expectEditing(false);
    expectRefusal();
}

TEST_P(ScaleEditingInMode, SaveWritesNothingAndLeavesTheBoxesEditable)
{
    editing.EditScales_Click();
    // The mode is set after editing has started, so here only the save is refused.
    t.state.Mode = GetParam().mode;
    // The contents seeded by the fixture's constructor, which the refused save must leave alone.
    const QByteArray scalesBefore = t.files.contents(ScalesName);
    t.controls.Text2->setText(QStringLiteral("| edited |"));

    editing.SaveScales_Click();

    EXPECT_EQ(t.files.contents(ScalesName), scalesBefore);
    expectEditing(true);
    expectRefusal();
    EXPECT_TRUE(t.desktop.boxes.empty());
}

// The name function gives each instance the case's label as its test name.
INSTANTIATE_TEST_SUITE_P(RunningModes, ScaleEditingInMode,
                         ::testing::Values(ModeCase{"TextFile", Modes::TextFile}, ModeCase{"Reading", Modes::Reading},
                                           ModeCase{"Paris", Modes::Paris}, ModeCase{"AllCodes", Modes::AllCodes},
                                           ModeCase{"KeyboardText", Modes::KeyboardText},
                                           ModeCase{"KeyboardKey", Modes::KeyboardKey}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

} // namespace
