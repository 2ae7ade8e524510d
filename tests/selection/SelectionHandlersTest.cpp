/*
 * Drives the selection window's handlers end to end through a SelectionRig. The rig holds a fake
 * desktop that records message boxes, beeps and editor starts and can script answers, plus an
 * error window, the main window and a temporary tree. In that tree C: is the folder "home" and the
 * history lives in "work". Each test seeds the history file and LastFolder, runs the start-up, and
 * opens the window for slot 0. It then acts as the user would by setting a widget's current item
 * and emitting its signal, and checks state, widgets, the error report and the files written.
 */
#include "SelectionRig.h"
#include "widgets/ErrorControls.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"

#include <QCheckBox>
#include <sys/stat.h>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Shown wherever no file has been chosen: the name box, the slot path and the main window's file
// label.
const QString NoFile = SharedTexts::NoFileSelected;

class SelectionHandlers : public ::testing::Test {
protected:
    // Before the start-up: the history file and the folder the settings remember.
    void startWith(const QByteArray& historyFile, const QString& lastFolder)
    {
        rig.put("work/VelkorHistory.txt", historyFile);
        rig.state.LastFolder = lastFolder;
        // The file and LastFolder must be in place first, as the start-up reads both.
        rig.startUp();
    }

    void open() { rig.selection.VelkorDirectory_Click(0); }

    QListWidgetItem* fileItem(const QString& name)
    {
        const QList<QListWidgetItem*> found = rig.window.File1->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << qPrintable(name);
        // Exactly one row must match; with none, value(0) gives a null item and the failure names
        // the missing file.
        return found.value(0);
    }

    void clickFile(const QString& name)
    {
        QListWidgetItem* item = fileItem(name);
        // Current item first, then the click, the order in which the platform delivers them.
        rig.window.File1->setCurrentItem(item);
        emit rig.window.File1->itemClicked(item);
    }

    // The platform clicks before it double-clicks.
    void doubleClickFile(const QString& name)
    {
        clickFile(name);
        emit rig.window.File1->itemDoubleClicked(fileItem(name));
    }

    void pickDrive(const QString& name)
    {
        // The row is made current before activated, as a user's pick would leave it.
        const int index = driveIndex(*rig.window.Drive1, name);
        rig.window.Drive1->setCurrentIndex(index);
        emit rig.window.Drive1->activated(index);
    }

    // Stands for the user double-clicking a folder in the folder list.
    void chooseFolder(const QString& path) { emit rig.window.Dir1->chosen(path); }

    QStringList listedFiles() const
    {
        QStringList names;
        for (int i = 0; i < rig.window.File1->count(); ++i)
            names.append(rig.window.File1->item(i)->text());
        return names;
    }

    // The error window shows only once a handler has reported.
    bool errorReported() const { return rig.errorWindow.isVisible(); }
    // Takes a pointer to one of ErrorControls' labels, so each test picks the field it checks:
    // Label3 holds the error number, Label7 the path or step, and Label1 the advice.
    QString reported(ColourLabel* ErrorControls::*label) { return (rig.errorWindow.controls().*label)->text(); }

    SelectionRig rig;
    Velkor1& state = rig.state;
    SelectionControls& window = rig.window;
};

TEST_F(SelectionHandlers, FirstOpeningPreparesTheWindowAtTheRootOfTheDefaultDrive)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    open();

    EXPECT_TRUE(window.VelkorDir->isVisible());
    // Slot 0 was opened, so LastSlot records it.
    EXPECT_EQ(state.LastSlot, 0);
    EXPECT_EQ(state.FilePattern, QStringLiteral("*.TXT"));
    EXPECT_EQ(window.Defaultharddrive->text(), QStringLiteral("Hard Drive = C:"));
    EXPECT_EQ(window.Label20->text(), QStringLiteral("TXT"));
    EXPECT_EQ(state.FileExt, QStringLiteral(".TXT"));
    EXPECT_EQ(window.File1->folder(), QStringLiteral("C:\\"));
    EXPECT_EQ(listedFiles(), QStringList{"A.TXT"});
    EXPECT_EQ(window.Text1->text(), NoFile);
    // With no file chosen, the size line reads 0 and the name box shows NoFile.
    EXPECT_EQ(window.Label2->text(), QStringLiteral("File bytes = 0"));
    EXPECT_EQ(state.ShownFilePath, NoFile);
    EXPECT_EQ(window.Combo1->text(), QStringLiteral("C:\\"));
    EXPECT_EQ(state.ErrorContext, QStringLiteral("C:\\"));
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, OpeningMovesToTheSlotsFolderAndLearnsIt)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    // LastFolder C:\TEXTS opens under the folder's name on disk. The history box learns it
    // upper-cased while showing the disk name.
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(listedFiles(), (QStringList{"empty.TXT", "Morse.txt", "one.txt", "two.txt"}));
    EXPECT_EQ(window.Combo1->items(), (QStringList{"C:\\", "C:\\TEXTS"}));
    EXPECT_EQ(window.Combo1->text(), QStringLiteral("C:\\Texts"));
    EXPECT_TRUE(state.ErrorContext.isEmpty());
    EXPECT_EQ(state.LastSlot, 0);
}

TEST_F(SelectionHandlers, ASecondOpeningShowsTheWindowAsItWasLeft)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    open();
    chooseFolder(QStringLiteral("C:\\Texts"));
    window.Label2->setText(QStringLiteral("as left"));

    // The second opening does not rebuild the window: the chosen folder and the hand-set label are
    // still there.
    open();

    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("as left"));
    EXPECT_EQ(state.ErrorContext, QStringLiteral("C:\\"));
}

TEST_F(SelectionHandlers, AMissingFolderOffersRetryUntilCancelledThenFallsBackToTheDefaultDrive)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\GONE"));
    // Two retries are scripted; the third box, with none left, cancels.
    rig.desktop.scriptedAnswers = {MessageAnswer::Retry, MessageAnswer::Retry};

    open();

    // One box for the first try and one for each retry.
    ASSERT_EQ(rig.desktop.boxes.size(), 3u);
    for (const FakeDesktop::Box& box : rig.desktop.boxes) {
        EXPECT_EQ(box.text, QStringLiteral("Drive not ready for\rC:\\GONE"));
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageButtons::RetryCancel);
    }
    EXPECT_EQ(state.ErrorAdvice, QStringLiteral("Drive not ready for\rC:\\GONE"));
    // After the cancel, slot 0 falls back to the default drive's root, LastSlot is left at 1, and
    // the window still opens without an error report.
    EXPECT_EQ(state.SlotFolder[0], QStringLiteral("C:\\"));
    EXPECT_EQ(state.ErrorContext, QStringLiteral("C:\\"));
    EXPECT_EQ(state.LastSlot, 1);
    EXPECT_TRUE(window.VelkorDir->isVisible());
    EXPECT_FALSE(errorReported());

    open();
    // A later opening that succeeds sets LastSlot to the slot opened.
    EXPECT_EQ(state.LastSlot, 0);
}

TEST_F(SelectionHandlers, RetryRunsTheFailedStepAgain)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\LATER"));
    rig.desktop.scriptedAnswers = {MessageAnswer::Retry};
    // The folder appears while the first box is up, so the retry finds it and no second box
    // follows.
    rig.desktop.whileBoxShows = [this] { QDir(rig.tree.path()).mkpath(QStringLiteral("home/Later")); };

    open();

    EXPECT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\Later"));
    EXPECT_EQ(state.LastSlot, 0);
}

struct SizeCase {
    const char* file;
    const char* sizeLine;
};

TEST_F(SelectionHandlers, AClickShowsTheFileAndItsSizeLessTwo)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // The size shown is the file's length less two: 0 bytes → -2, 1 → -1, 2 → 0, and Morse.txt's
    // 100 bytes → 98. A number that is not negative gets a space where a negative one has its
    // minus.
    const SizeCase cases[] = {{"empty.TXT", "File bytes =-2"},
                              {"one.txt", "File bytes =-1"},
                              {"two.txt", "File bytes = 0"},
                              {"Morse.txt", "File bytes = 98"}};
    for (const SizeCase& c : cases) {
        // Set before each click so the test can see the click empty it.
        window.Label1->setText(QStringLiteral("hint"));
        clickFile(QLatin1String(c.file));
        EXPECT_EQ(window.Label2->text(), QLatin1String(c.sizeLine));
        EXPECT_EQ(window.Text1->text(), QLatin1String(c.file));
        // The kept path is the folder and name upper-cased, while the name box shows the name as
        // on disk.
        EXPECT_EQ(state.ShownFilePath, QStringLiteral("C:\\TEXTS\\") + QString::fromLatin1(c.file).toUpper());
        EXPECT_TRUE(window.Label1->text().isEmpty());
        EXPECT_TRUE(state.ErrorContext.isEmpty());
    }
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, AFileInADriveRootHasOneBackslash)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    open();
    clickFile(QStringLiteral("A.TXT"));
    // The root already ends in a backslash, so none is added before the name.
    EXPECT_EQ(state.ShownFilePath, QStringLiteral("C:\\A.TXT"));
}

TEST_F(SelectionHandlers, AClickOnAFileThatHasGoneIsReported)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // Removed after the listing, so the row still shows a file that is gone.
    QFile::remove(rig.tree.filePath("home/Texts/one.txt"));

    clickFile(QStringLiteral("one.txt"));

    EXPECT_TRUE(errorReported());
    // 53, with the upper-cased path in Label7.
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 53"));
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\TEXTS\\ONE.TXT"));
}

TEST_F(SelectionHandlers, ADoubleClickChoosesTheFileAndLeavesThroughExit)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    doubleClickFile(QStringLiteral("Morse.txt"));

    // The chosen file fills slot 0 with its upper-cased path, its name and folder as on disk, and
    // its size less two.
    EXPECT_EQ(state.SlotPath[0], QStringLiteral("C:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(state.SlotName[0], QStringLiteral("Morse.txt"));
    EXPECT_EQ(state.SlotFolder[0], QStringLiteral("C:\\Texts"));
    EXPECT_EQ(state.SlotBytes[0], 98);
    EXPECT_EQ(rig.main.Label9->text(), QStringLiteral("Morse.txt"));
    // Choosing saves the settings once and adds the folder, upper-cased, to the history file after
    // the root.
    EXPECT_EQ(rig.settingsSaves, 1);
    EXPECT_EQ(rig.bytesOf("work/VelkorHistory.txt"), QByteArray("C:\\\r\nC:\\TEXTS\r\n"));
    EXPECT_TRUE(rig.main.Velkor->isVisible());
    EXPECT_TRUE(window.VelkorDir->isVisible());
    EXPECT_EQ(state.FileSlot, state.LastSlot);
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, AChosenFileThatHasGoneIsCreatedEmpty)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    QFile::remove(rig.tree.filePath("home/Texts/one.txt"));

    doubleClickFile(QStringLiteral("one.txt"));

    // Created under the path the program keeps, which is upper-cased.
    EXPECT_EQ(rig.bytesOf("home/Texts/ONE.TXT"), QByteArray());
    // The size rule applied to the new empty file.
    EXPECT_EQ(state.SlotBytes[0], -2);
    EXPECT_EQ(state.SlotPath[0], QStringLiteral("C:\\TEXTS\\ONE.TXT"));
}

TEST_F(SelectionHandlers, ExitFocusesSendWhileAFileIsSentElseView)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    // Runs through every mode from Idle to KeyboardKey; only TextFile puts the focus on Start.
    for (int mode = Modes::Idle; mode <= Modes::KeyboardKey; ++mode) {
        state.Mode = mode;
        window.Quit->click();
        QWidget* expected = mode == Modes::TextFile ? rig.main.Start : rig.main.ViewText;
        EXPECT_EQ(rig.main.Velkor->focusWidget(), expected) << "mode " << mode;
    }
}

TEST_F(SelectionHandlers, BothDriveListsNameTheMappedDrives)
{
    const QStringList names{"c:", "d:", "e:"};
    QStringList selectionDrives;
    QStringList mainDrives;
    for (int i = 0; i < window.Drive1->count(); ++i)
        selectionDrives.append(window.Drive1->itemText(i));
    for (int i = 0; i < rig.main.Drive1->count(); ++i)
        mainDrives.append(rig.main.Drive1->itemText(i));
    // Both windows' lists offer the same three drives in the same form.
    EXPECT_EQ(selectionDrives, names);
    EXPECT_EQ(mainDrives, names);
}

TEST_F(SelectionHandlers, TheDefaultDriveOpensAtTheHistoryBoxFolderAnotherDriveAtItsCurrentFolder)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    open();
    chooseFolder(QStringLiteral("C:\\Texts"));
    // The history box holds the chosen folder upper-cased.
    ASSERT_EQ(window.Combo1->text(), QStringLiteral("C:\\TEXTS"));

    pickDrive(QStringLiteral("d:"));
    // The first visit to D: opens its root, and the file list follows with the pattern unchanged.
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("D:\\"));
    EXPECT_EQ(window.File1->folder(), QStringLiteral("D:\\"));
    EXPECT_EQ(state.FilePattern, QStringLiteral("*.TXT"));
    chooseFolder(QStringLiteral("D:\\Data"));

    pickDrive(QStringLiteral("c:"));
    // Back on the default drive, the folder list opens at the history box's folder, not the root.
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\Texts"));

    pickDrive(QStringLiteral("d:"));
    // Another drive reopens at the folder last chosen there and lists its files.
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("D:\\Data"));
    EXPECT_EQ(listedFiles(), QStringList{"d.txt"});
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, ADriveThatIsNotReadyIsReportedAndTheListReturnsToTheDefaultDrive)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    open();

    pickDrive(QStringLiteral("e:"));

    EXPECT_TRUE(errorReported());
    // Drive E: is not ready: 71 with the step and the advice. The drive list and the folder list
    // then return to C:.
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 71"));
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("Problem Trying to Change Drive"));
    EXPECT_EQ(reported(&ErrorControls::Label1), QStringLiteral("Drive not ready or your disk is corrupted"));
    EXPECT_EQ(window.Drive1->drive(), QStringLiteral("c:"));
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\"));
}

TEST_F(SelectionHandlers, ChoosingTheDefaultDriveOnTheMainWindowOpensItsRoot)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    rig.main.Drive1->setCurrentIndex(driveIndex(*rig.main.Drive1, QStringLiteral("d:")));

    rig.selection.Drive1_Change();
    rig.selection.Drive1_Change();

    EXPECT_EQ(state.DefaultDrive, QStringLiteral("D:\\"));
    EXPECT_EQ(state.DefaultPath, QStringLiteral("D:\\"));
    EXPECT_EQ(window.Combo1->items(), (QStringList{"C:\\", "D:\\", "D:\\"}));
    EXPECT_EQ(window.Drive1->drive(), QStringLiteral("d:"));
    EXPECT_EQ(window.Dir1->path(), QStringLiteral("D:\\"));
    EXPECT_EQ(state.LastSlot, 0);
    EXPECT_EQ(rig.settingsSaves, 2);
    // The pattern now carries the drive root in front of *.TXT.
    EXPECT_EQ(state.FilePattern, QStringLiteral("D:\\*.TXT"));
    EXPECT_EQ(window.File1->folder(), QStringLiteral("D:\\"));
    EXPECT_EQ(window.Defaultharddrive->text(), QStringLiteral("Hard Drive = D:"));
    EXPECT_TRUE(window.VelkorDir->isVisible());
    // After the change of default drive, the main window's file label shows NoFile.
    EXPECT_EQ(rig.main.Label9->text(), NoFile);
    EXPECT_FALSE(errorReported());

    // The filter text now stands in front of the drive root, which names no folder.
    window.FilterBox->setChecked(true);
    window.Text2->setText(QStringLiteral("AB"));
    EXPECT_TRUE(errorReported());
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 76"));
}

TEST_F(SelectionHandlers, PickingAHistoryFolderOpensItAndRemembersIt)
{
    startWith("C:\\TEXTS\r\nC:\\AUDIO\r\n", QStringLiteral("C:\\"));
    open();
    const int index = window.Combo1->findText(QStringLiteral("C:\\TEXTS"));
    window.Combo1->setCurrentIndex(index);
    // The row is made current before activated, as a user's pick from the box.
    emit window.Combo1->activated(index);

    EXPECT_EQ(window.Dir1->path(), QStringLiteral("C:\\Texts"));
    // The folder is remembered upper-cased as both LastFolder and DefaultPath, while the folder
    // list shows its name on disk.
    EXPECT_EQ(state.LastFolder, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(state.DefaultPath, QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(listedFiles(), (QStringList{"empty.TXT", "Morse.txt", "one.txt", "two.txt"}));
}

TEST_F(SelectionHandlers, TheFilterShowsOnlyNamesBeginningWithItsText)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // The text is in place before the box is ticked, and "m" matches Morse.txt regardless of case.
    window.Text2->setText(QStringLiteral("m"));
    window.FilterBox->click();
    EXPECT_EQ(listedFiles(), QStringList{"Morse.txt"});

    // A second click unticks the filter and all four files return.
    window.FilterBox->click();
    EXPECT_EQ(listedFiles().size(), 4);
}

TEST_F(SelectionHandlers, DoubleClickingTheFileNameShowsItsFullPath)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    clickFile(QStringLiteral("Morse.txt"));

    emit window.Text1->doubleClicked();

    // One beep with an information box whose text has two returns before the path; the focus goes
    // back to the file list.
    EXPECT_EQ(rig.desktop.beeps, 1);
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, QStringLiteral("Full path name = \r\rC:\\TEXTS\\MORSE.TXT"));
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(window.VelkorDir->focusWidget(), window.File1);
}

TEST_F(SelectionHandlers, ViewingWithoutAChosenFileWarnsAndPointsToTheDirectoryButton)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));

    // Called without opening the window, so slot 0 has no file.
    rig.selection.ViewText_Click();

    EXPECT_EQ(rig.desktop.beeps, 1);
    ASSERT_EQ(rig.desktop.boxes.size(), 1u);
    EXPECT_EQ(rig.desktop.boxes[0].text, NoFile);
    EXPECT_EQ(rig.desktop.boxes[0].icon, MessageIcon::Exclamation);
    // Focus moves to the first directory button on the main window.
    EXPECT_EQ(rig.main.Velkor->focusWidget(), rig.main.VelkorDirectory[0]);
    EXPECT_TRUE(rig.desktop.editorStarts.empty());
}

TEST_F(SelectionHandlers, ViewingAndNotesStartTheEditorOnTheFileOrReportItMissing)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    rig.put("work/VelkorNotesDIR.TXT", "notes\r\n");
    // Set directly to the upper-cased form the program keeps; the editor must still get the file's
    // name on disk.
    state.SlotPath[0] = QStringLiteral("C:\\TEXTS\\MORSE.TXT");

    rig.selection.ViewText_Click();
    window.Notes->click();

    // Viewing, then notes: two editor starts in that order, each with a path on the real tree.
    EXPECT_EQ(rig.desktop.editorStarts,
              (std::vector<QByteArray>{QFile::encodeName(rig.tree.filePath("home/Texts/Morse.txt")),
                                       QFile::encodeName(rig.tree.filePath("work/VelkorNotesDIR.TXT"))}));
    EXPECT_TRUE(state.ErrorContext.isEmpty());
    EXPECT_FALSE(errorReported());

    QFile::remove(rig.tree.filePath("work/VelkorNotesDIR.TXT"));
    // With the notes file gone, the click reports it by name and starts no editor.
    window.Notes->click();
    EXPECT_TRUE(errorReported());
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("VelkorNotesDIR.TXT"));
    EXPECT_EQ(rig.desktop.editorStarts.size(), 2u);
}

TEST_F(SelectionHandlers, TheFileClickedIsTheFileUsedWhenNamesDifferOnlyInCase)
{
    // Two files in one folder differ only in case, which the tree's file system allows.
    rig.put("home/Texts/MORSE.TXT", "MORSE\r\n");
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    clickFile(QStringLiteral("MORSE.TXT"));
    // "MORSE\r\n" is 7 bytes, so 5 after taking off two.
    EXPECT_EQ(window.Label2->text(), QStringLiteral("File bytes = 5"));
    clickFile(QStringLiteral("Morse.txt"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("File bytes = 98"));

    doubleClickFile(QStringLiteral("Morse.txt"));
    // Here the slot keeps the name's own case rather than upper case, so the path names the
    // clicked file and not MORSE.TXT.
    EXPECT_EQ(state.SlotPath[0], QStringLiteral("C:\\TEXTS\\Morse.txt"));
    EXPECT_EQ(state.SlotBytes[0], 98);
    rig.selection.ViewText_Click();
    EXPECT_EQ(rig.desktop.editorStarts,
              std::vector<QByteArray>{QFile::encodeName(rig.tree.filePath("home/Texts/Morse.txt"))});
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, AFileNamedInSingleBytesByAnOlderSystemIsChosenAndKeptInLatin1)
{
    // The name is written as raw single bytes rather than encoded from text.
    rig.putNative("home/Texts/\xe9t\xe9.txt", "latin\r\n");
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    // The list shows the name decoded as Latin-1.
    doubleClickFile(QStringLiteral("\u00e9t\u00e9.txt"));

    // The kept path is upper-cased in Latin-1 and still opens the same file.
    EXPECT_EQ(state.SlotPath[0], QStringLiteral("C:\\TEXTS\\\u00c9T\u00c9.TXT"));
    EXPECT_EQ(state.SlotName[0], QStringLiteral("\u00e9t\u00e9.txt"));
    EXPECT_EQ(rig.files.openForReading(state.SlotPath[0])->readLine(), QStringLiteral("latin"));
    EXPECT_FALSE(errorReported());
}

// The opener is handed the file's own name, not a text decoding of it that names no file.
TEST_F(SelectionHandlers, AFileNamedInSingleBytesReachesTheEditorByItsBytes)
{
    rig.putNative("home/Texts/\xe9t\xe9.txt", "latin\r\n");
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    doubleClickFile(QStringLiteral("\u00e9t\u00e9.txt"));

    rig.selection.ViewText_Click();

    EXPECT_EQ(rig.desktop.editorStarts,
              std::vector<QByteArray>{QFile::encodeName(rig.tree.filePath("home/Texts")) + "/\xe9t\xe9.txt"});
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, ANameTheSettingsCannotKeepIsRefusedAndNamedInTheReport)
{
    // One name per rule the settings enforce: a character outside Latin-1, a newline, a carriage
    // return and a backslash.
    const QString names[] = {QStringLiteral("\u03a9mega.txt"), QStringLiteral("two\nlines.txt"),
                             QStringLiteral("car\rriage.txt"), QStringLiteral("back\\slash.txt")};
    for (const QString& name : names)
        rig.put("home/Texts/" + name, "x\r\n");
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        // Hidden before each case so errorReported reflects only that case.
        rig.errorWindow.hide();
        doubleClickFile(name);
        EXPECT_TRUE(errorReported());
        // 64 with the folder's disk name and the name as given. The advice asks for a rename, slot
        // 0 stays without a file, and nothing is saved.
        EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 64"));
        EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\Texts\\") + name);
        EXPECT_TRUE(reported(&ErrorControls::Label1).contains(QStringLiteral("rename")));
        EXPECT_EQ(state.SlotPath[0], NoFile);
        EXPECT_EQ(rig.settingsSaves, 0);
    }
}

TEST_F(SelectionHandlers, AFolderTheHistoryCannotKeepIsShownButNotRemembered)
{
    ASSERT_TRUE(QDir(rig.tree.path()).mkpath(QStringLiteral("home/\u03a9mega")));
    rig.put(QStringLiteral("home/\u03a9mega/inside.txt"), "x\r\n");
    // The history starts with the root and C:\TEXTS so it can be seen unchanged at exit.
    startWith("C:\\\r\nC:\\TEXTS\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    chooseFolder(QStringLiteral("C:\\\u03a9mega"));
    // Refreshing keeps the folder listed.
    window.RefreshA->click();

    EXPECT_EQ(listedFiles(), QStringList{"inside.txt"});
    // A note tells why the folder stays out of the history, and the history box keeps showing the
    // last folder it could keep.
    EXPECT_FALSE(window.Label1->text().isEmpty());
    EXPECT_EQ(window.Combo1->text(), QStringLiteral("C:\\Texts"));
    doubleClickFile(QStringLiteral("inside.txt"));
    // A file in that folder is refused as well, named by its full path.
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\\u03a9mega\\inside.txt"));
    EXPECT_EQ(state.SlotPath[0], NoFile);

    rig.errorWindow.hide();
    // Leaving writes the history unchanged, saves the settings once and reports nothing.
    window.Quit->click();
    EXPECT_FALSE(errorReported());
    EXPECT_EQ(rig.bytesOf("work/VelkorHistory.txt"), QByteArray("C:\\\r\nC:\\TEXTS\r\n"));
    EXPECT_EQ(window.Combo1->text(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(rig.settingsSaves, 1);
}

TEST_F(SelectionHandlers, TheNoteOnAFolderTheHistoryCannotKeepGoesWithTheFolder)
{
    ASSERT_TRUE(QDir(rig.tree.path()).mkpath(QStringLiteral("home/\u03a9mega")));
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();

    chooseFolder(QStringLiteral("C:\\\u03a9mega"));
    // The note goes as soon as a folder the history can keep is chosen.
    EXPECT_EQ(window.Label1->text(), QStringLiteral("History cannot keep this folder's name"));
    chooseFolder(QStringLiteral("C:\\Texts"));
    EXPECT_TRUE(window.Label1->text().isEmpty());
    EXPECT_FALSE(errorReported());
}

TEST_F(SelectionHandlers, AFolderThatCannotBeOpenedIsNamedInTheReport)
{
    startWith("C:\\\r\nC:\\GONE\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // Removed after the opening, so the folder list still offers it.
    ASSERT_TRUE(QDir(rig.tree.filePath("home/Texts/Old")).removeRecursively());

    chooseFolder(QStringLiteral("C:\\Texts\\Old"));
    // 76, with the folder's path in Label7.
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 76"));
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\Texts\\Old"));

    const int index = window.Combo1->findText(QStringLiteral("C:\\GONE"));
    window.Combo1->setCurrentIndex(index);
    emit window.Combo1->activated(index);
    // A history folder that no longer exists gets the same number, named as the history holds it.
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 76"));
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\GONE"));
}

TEST_F(SelectionHandlers, AFolderThatCannotBeReadIsNamedInTheReport)
{
    // Root ignores file permissions.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // Mode 0 removes every permission on the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(rig.tree.filePath("home/Texts/Old")).constData(), 0), 0);

    chooseFolder(QStringLiteral("C:\\Texts\\Old"));

    ::chmod(QFile::encodeName(rig.tree.filePath("home/Texts/Old")).constData(), 0755);
    // 70 for a folder that exists but cannot be read, unlike 76 for one that is gone.
    EXPECT_EQ(reported(&ErrorControls::Label3), QStringLiteral("Error number 70"));
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("C:\\Texts\\Old"));
}

TEST_F(SelectionHandlers, AHistoryThatCannotBeWrittenAtExitIsNamedInTheReport)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\TEXTS"));
    open();
    // A folder has taken the history file's place.
    ASSERT_TRUE(QFile::remove(rig.tree.filePath("work/VelkorHistory.txt")));
    // A folder under the file's name makes the write fail.
    ASSERT_TRUE(QDir(rig.tree.path()).mkpath("work/VelkorHistory.txt"));

    window.Quit->click();

    EXPECT_TRUE(errorReported());
    EXPECT_EQ(reported(&ErrorControls::Label7), QStringLiteral("Cannot write VelkorHistory.txt"));
    // The settings are not saved when the history cannot be written.
    EXPECT_EQ(rig.settingsSaves, 0);
}

TEST_F(SelectionHandlers, TheMainWindowsHandlersAreRefusedWhileAModeRuns)
{
    startWith("C:\\\r\n", QStringLiteral("C:\\"));
    state.Mode = Modes::TextFile;
    // Row 1 is selected so that Drive1_Change would have another drive to take.
    rig.main.Drive1->setCurrentIndex(1);

    rig.selection.VelkorDirectory_Click(0);
    rig.selection.Drive1_Change();
    rig.selection.ViewText_Click();

    // Each of the three handlers only beeps: no box appears, the window stays hidden, and the
    // default drive and LastSlot are unchanged.
    EXPECT_EQ(rig.desktop.beeps, 3);
    EXPECT_TRUE(rig.desktop.boxes.empty());
    EXPECT_FALSE(window.VelkorDir->isVisible());
    EXPECT_EQ(state.DefaultDrive, QStringLiteral("C:\\"));
    EXPECT_EQ(state.LastSlot, 1);
}

} // namespace
