/*
 * Tests the selection window's controls on their own over the rig's fake folders: wildcard
 * matching, the drive list, the folder list, the file list and the sorted history box. The drive
 * and folder lists call the handler set with setChangeHandler only when the value really changes.
 * A user's pick from either arrives as the chosen signal and leaves the list as it was, so the
 * owner decides whether to follow it. Failed moves raise an error number and keep the previous
 * drive, path or folder.
 */
#include "RaisedError.h"
#include "SelectionRig.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "widgets/Wildcard.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {


// Row texts in display order.
QStringList itemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(Wildcard, MatchesWithoutRegardToCase)
{
    // '*' matches any run of characters, including none and across dots, and '?' matches exactly
    // one character. The whole name must match: "abc" fails "a*b" because it does not end in b,
    // and an empty pattern matches no non-empty name.
    const WildcardCase cases[] = {
        {"MORSE.TXT", "*.txt", true},  {"morse.txt", "*.TXT", true},   {"a.tx", "*.TXT", false},
        {"ABC.TXT", "AB*.TXT", true},  {"xab.txt", "AB*.TXT", false},  {"a.txt", "?.TXT", true},
        {"ab.txt", "?.TXT", false},    {"a.b.txt", "*.txt", true},     {"readme", "*.???", false},
        {"notes.doc", "*.???", true},  {"abcb", "a*b", true},          {"abc", "a*b", false},
        {"", "*", true},               {"a", "", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(matchesWildcard(QLatin1String(c.name), QLatin1String(c.pattern)), c.matches)
            << c.name << " against " << c.pattern;
}

class ListControls : public ::testing::Test {
protected:
    SelectionRig rig;
    DriveList drives;
    FolderList folders{rig.folders};
    FileList files{rig.folders};
    // Counts calls to whichever change handler a test installs.
    int changes = 0;
};

TEST_F(ListControls, DriveListSelectsByFirstLetterAndReportsOnlyRealChanges)
{
    drives.setDrives(rig.folders.driveNames());
    drives.setChangeHandler([this] { ++changes; });
    // Drives come back lower case with a colon, whatever form was given.
    ASSERT_EQ(drives.drive(), QStringLiteral("c:"));

    // Only the first letter counts, so "D:\" picks "d:".
    drives.setDrive(QStringLiteral("D:\\"));
    EXPECT_EQ(drives.drive(), QStringLiteral("d:"));
    EXPECT_EQ(changes, 1);

    // The same drive again is no change, so the handler is not called.
    drives.setDrive(QStringLiteral("d:"));
    EXPECT_EQ(changes, 1);

    // An unknown letter raises DeviceUnavailable before anything moves.
    EXPECT_EQ(raisedErrorNumber([&] { drives.setDrive(QStringLiteral("Q:\\")); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(drives.drive(), QStringLiteral("d:"));
    EXPECT_EQ(changes, 1);
}

TEST_F(ListControls, DriveListOffersTheUsersPickWithoutTakingIt)
{
    drives.setDrives(rig.folders.driveNames());
    drives.setChangeHandler([this] { ++changes; });
    QSignalSpy picks(&drives, &DriveList::chosen);

    drives.setCurrentIndex(1);
    // The current index is set as the platform would set it, then the activation is signalled; the
    // list puts its current item back to "c:".
    emit drives.activated(1);

    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toString(), QStringLiteral("d:"));
    EXPECT_EQ(drives.drive(), QStringLiteral("c:"));
    EXPECT_EQ(drives.currentText(), QStringLiteral("c:"));
    EXPECT_EQ(changes, 0);
}

TEST_F(ListControls, FolderListOpensFoldersByTheirNamesOnDisk)
{
    QString pathSeenByHandler;
    folders.setChangeHandler([&] {
        ++changes;
        pathSeenByHandler = folders.path();
    });

    folders.setPath(QStringLiteral("c:\\texts\\"));
    // A path in any case resolves to the folder's name on disk, without a trailing backslash, and
    // the handler already sees the new path.
    EXPECT_EQ(folders.path(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(pathSeenByHandler, QStringLiteral("C:\\Texts"));
    // The root, then each level indented two more spaces, down to the open folder's subfolders.
    EXPECT_EQ(itemTexts(folders), (QStringList{"C:\\", "  Texts", "    Old"}));

    folders.setPath(QStringLiteral("C:\\TEXTS"));
    folders.setPath(QString());
    // A path differing only in case, and an empty one, change nothing.
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(raisedErrorNumber([&] { folders.setPath(QStringLiteral("C:\\GONE")); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(raisedErrorNumber([&] { folders.setPath(QStringLiteral("Q:\\")); }), ErrorNumber::DeviceUnavailable);
    // Each failure has its own number, and none moves the path or calls the handler.
    EXPECT_EQ(raisedErrorNumber([&] { folders.setPath(QStringLiteral("E:\\")); }), ErrorNumber::DiskNotReady);
    EXPECT_EQ(folders.path(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(changes, 1);
}

TEST_F(ListControls, FolderListKeepsACurrentFolderForEachDrive)
{
    // A bare drive letter opens that drive's own current folder, at first its root.
    folders.setPath(QStringLiteral("D:"));
    EXPECT_EQ(folders.path(), QStringLiteral("D:\\"));
    folders.setPath(QStringLiteral("D:\\DATA"));
    folders.setPath(QStringLiteral("C:"));
    EXPECT_EQ(folders.path(), QStringLiteral("C:\\"));
    folders.setPath(QStringLiteral("d:"));
    // Back on D:, the folder last opened there returns, named as on disk.
    EXPECT_EQ(folders.path(), QStringLiteral("D:\\Data"));
}

TEST_F(ListControls, FolderListOffersADoubleClickedFolderWithoutOpeningIt)
{
    folders.setPath(QStringLiteral("C:\\Texts"));
    folders.setChangeHandler([this] { ++changes; });
    QSignalSpy picks(&folders, &FolderList::chosen);

    // Row 2 is "    Old" and row 0 the root; each offers its full path.
    emit folders.itemDoubleClicked(folders.item(2));
    emit folders.itemDoubleClicked(folders.item(0));

    ASSERT_EQ(picks.count(), 2);
    EXPECT_EQ(picks.at(0).at(0).toString(), QStringLiteral("C:\\Texts\\Old"));
    EXPECT_EQ(picks.at(1).at(0).toString(), QStringLiteral("C:\\"));
    EXPECT_EQ(folders.path(), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(changes, 0);
}

TEST_F(ListControls, FileListShowsTheMatchingFilesAndFollowsAFolderInThePattern)
{
    files.setPattern(QStringLiteral("*.TXT"));
    files.setFolder(QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(files.folder(), QStringLiteral("C:\\Texts"));
    // Names appear as on disk, ordered without regard to case.
    EXPECT_EQ(itemTexts(files), (QStringList{"empty.TXT", "Morse.txt", "one.txt", "two.txt"}));
    // No file name until a row is current.
    EXPECT_TRUE(files.fileName().isEmpty());

    files.setPattern(QStringLiteral("M*.TXT"));
    EXPECT_EQ(itemTexts(files), QStringList{"Morse.txt"});
    files.setCurrentRow(0);
    EXPECT_EQ(files.fileName(), QStringLiteral("Morse.txt"));

    // A folder in front of the pattern moves the list there and is stripped from the pattern.
    files.setPattern(QStringLiteral("C:\\*.TXT"));
    EXPECT_EQ(files.folder(), QStringLiteral("C:\\"));
    EXPECT_EQ(files.pattern(), QStringLiteral("*.TXT"));
    EXPECT_EQ(itemTexts(files), QStringList{"A.TXT"});

    // A filter text in front of a drive root names no folder.
    EXPECT_EQ(raisedErrorNumber([&] { files.setPattern(QStringLiteral("ABC:\\*.TXT")); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(files.folder(), QStringLiteral("C:\\"));
    EXPECT_EQ(itemTexts(files), QStringList{"A.TXT"});
}

TEST(HistoryBox, KeepsItsItemsInAlphabeticalOrderAndItsText)
{
    HistoryBox box;
    box.setText(QStringLiteral("C:\\SHOWN"));
    for (const char* item : {"C:\\TEXTS", "c:\\audio", "C:\\B", "C:\\TEXTS", "C:\\AUDIO"})
        box.addSorted(QLatin1String(item));
    // Ordered without regard to case, with duplicates kept; C:\AUDIO ends before c:\audio though
    // it was added after. Adding leaves the shown text alone.
    EXPECT_EQ(box.items(), (QStringList{"C:\\AUDIO", "c:\\audio", "C:\\B", "C:\\TEXTS", "C:\\TEXTS"}));
    EXPECT_EQ(box.text(), QStringLiteral("C:\\SHOWN"));
}

} // namespace
