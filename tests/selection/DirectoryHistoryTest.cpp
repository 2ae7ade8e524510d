/*
 * Checks the folder history in two parts: the gap sequence and Shell sort over a one-based array,
 * then a DirectoryHistory built on a SelectionRig's state, error note, history box and fake files
 * and folders. Each fixture test writes the history file into the rig's work folder and loads or
 * creates it. It then drives the history through followFolder, addFolder or saveOnExit. Finally it
 * compares the kept list in state.History[1..HistoryCount], the box's items and text, and the
 * bytes written back.
 */
#include "RaisedError.h"
#include "SelectionRig.h"
#include "selection/DirectoryHistory.h"
#include "widgets/HistoryBox.h"
#include "selection/HistorySort.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

struct GapCase {
    int entries;
    std::vector<int> gaps;
};

TEST(HistorySort, GapsHalveRoundingHalvesToEven)
{
    // Each gap is the one before halved, with halves rounded to even, stopping before zero. 7
    // gives 3.5 → 4, then 2, 1; 100 gives 50, 25, 12.5 → 12, 6, 3, 1.5 → 2, 1. A count of 1 gives
    // 0.5 → 0, so it has no gaps at all.
    const GapCase cases[] = {
        {0, {}}, {1, {}}, {2, {1}}, {3, {2, 1}}, {5, {2, 1}}, {7, {4, 2, 1}}, {10, {5, 2, 1}},
        {100, {50, 25, 12, 6, 3, 2, 1}},
    };
    for (const GapCase& c : cases)
        EXPECT_EQ(shellSortGaps(c.entries), c.gaps) << c.entries << " entries";
}

TEST(HistorySort, SortsByCharacterCodeWhateverTheStartingOrder)
{
    // Upper case sorts before lower case and '_' after the capitals, so the expected order is
    // std::sort's plain comparison of code units, not an alphabetical one.
    const QStringList names{"C:\\TEXTS", "c:\\texts", "C:\\TEXTS\\OLD", "C:\\AUDIO", "C:\\A", "C:\\B", "C:\\_"};
    QRandomGenerator random(7);
    // Counts from 0 to 100 cover the empty list and a full array of 101, whose index 0 is never
    // filled and must stay empty after the sort.
    for (int count = 0; count <= 100; ++count) {
        std::array<QString, 101> history{};
        std::vector<QString> expected;
        for (int i = 1; i <= count; ++i) {
            history[i] = names.at(random.bounded(static_cast<int>(names.size())));
            expected.push_back(history[i]);
        }
        std::sort(expected.begin(), expected.end());

        shellSortHistory(history, count);

        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), history.begin() + 1)) << count << " entries";
        EXPECT_TRUE(history[0].isEmpty());
    }
}

class DirectoryHistoryTest : public ::testing::Test {
protected:
    void writeHistoryFile(const QByteArray& bytes) { rig.put("work/VelkorHistory.txt", bytes); }
    QByteArray historyFile() const { return rig.bytesOf("work/VelkorHistory.txt"); }

    QStringList entries() const
    {
        QStringList list;
        // One-based, like state.History.
        for (int i = 1; i <= rig.state.HistoryCount; ++i)
            list.append(rig.state.History[i]);
        return list;
    }

    void loadWith(const QStringList& list)
    {
        // Every line ends in CRLF, the last one too, matching the files the history itself writes.
        writeHistoryFile(list.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        history.load();
    }

    // Declared before box and history so it is built first, since both bind to its members.
    SelectionRig rig;
    HistoryBox& box = *rig.window.Combo1;
    DirectoryHistory history{rig.state, rig.errorNote, box, rig.files, rig.folders};
};

TEST_F(DirectoryHistoryTest, LoadSkipsEmptyLinesAndRepeatsOfTheLineBefore)
{
    rig.state.LastFolder = QStringLiteral("C:\\LAST");
    // The blank line is skipped, and the second C:\TEXTS repeats the line kept before it, so it
    // goes. The comparison is case-sensitive, which keeps c:\texts and the final C:\TEXTS after
    // it.
    writeHistoryFile("C:\\TEXTS\r\n\r\nC:\\TEXTS\r\nC:\\AUDIO\r\nc:\\texts\r\nC:\\TEXTS\r\n");

    history.load();

    EXPECT_EQ(entries(), (QStringList{"C:\\TEXTS", "C:\\AUDIO", "c:\\texts", "C:\\TEXTS"}));
    // The box sorts its items while the list keeps the file's order, and duplicates stay in both.
    EXPECT_EQ(box.items(), (QStringList{"C:\\AUDIO", "C:\\TEXTS", "C:\\TEXTS", "c:\\texts"}));
    EXPECT_EQ(box.text(), QStringLiteral("C:\\LAST"));
    EXPECT_EQ(rig.state.SlotFolder[0], QStringLiteral("C:\\LAST"));
    // No file is left open after the load.
    EXPECT_EQ(rig.files.openCount(), 0);
}

TEST_F(DirectoryHistoryTest, AFullListKeepsTheHundredMostRecentFolders)
{
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many.append(QStringLiteral("C:\\F%1").arg(i, 3, 10, QLatin1Char('0')));
    // 150 lines are read but only the first 100 are kept, so History[100] is F099 and F100 onwards
    // are dropped.
    loadWith(many);
    EXPECT_EQ(rig.state.HistoryCount, 100);
    EXPECT_EQ(rig.state.History[100], QStringLiteral("C:\\F099"));

    // The file's folders count as older than this run's, in the file's order; a visit
    // makes a listed folder recent.
    history.addFolder(QStringLiteral("C:\\F000"));
    history.addFolder(QStringLiteral("C:\\New1"));
    history.saveOnExit(QStringLiteral("C:\\New2"));
    history.addFolder(QStringLiteral("C:\\New3"));

    const QStringList kept = entries();
    // Three new folders push out the three oldest, F001 to F003. F000 survives because the visit
    // at the start made it recent, and new folders are kept upper-cased.
    EXPECT_EQ(kept.size(), 100);
    EXPECT_EQ(box.count(), 100);
    for (const char* folder : {"C:\\F000", "C:\\F004", "C:\\F099", "C:\\NEW1", "C:\\NEW2", "C:\\NEW3"})
        EXPECT_TRUE(kept.contains(QLatin1String(folder))) << folder;
    for (const char* folder : {"C:\\F001", "C:\\F002", "C:\\F003"}) {
        EXPECT_FALSE(kept.contains(QLatin1String(folder))) << folder;
        EXPECT_EQ(box.findText(QLatin1String(folder)), -1) << folder;
    }
    EXPECT_EQ(box.text(), QStringLiteral("C:\\NEW3"));

    history.saveOnExit(QStringLiteral("C:\\New3"));
    // One CRLF-ended line per kept folder and no more.
    EXPECT_EQ(historyFile().count("\r\n"), 100);
    EXPECT_TRUE(historyFile().contains("C:\\NEW3\r\n"));
}

struct AddCase {
    const char* folder;
    bool added;
    const char* boxText;     // after the rule
    const char* defaultPath; // after the folder-change steps
};

TEST_F(DirectoryHistoryTest, AddsNewFoldersBelowTheDefaultDriveInUpperCase)
{
    // A drive root is not added but becomes DefaultPath, and a folder on another drive changes
    // nothing. A listed folder, matched without regard to case (C:\Audio against c:\audio), is
    // shown upper-cased and empties DefaultPath. Only a new folder on the default drive is added
    // and becomes DefaultPath.
    const AddCase cases[] = {
        {"C:\\", false, "C:\\BOX", "C:\\"},
        {"D:\\Data", false, "C:\\BOX", "C:\\BEFORE"},
        {"C:\\Texts", false, "C:\\TEXTS", ""},
        {"C:\\Audio", false, "C:\\AUDIO", ""},
        {"C:\\Books", true, "C:\\BOOKS", "C:\\BOOKS"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.folder);
        // Loading adds to the box, so it is cleared first to start each case with two items.
        box.clear();
        loadWith({"C:\\TEXTS", "c:\\audio"});
        box.setText(QStringLiteral("C:\\BOX"));
        rig.state.DefaultPath = QStringLiteral("C:\\BEFORE");

        history.followFolder(QLatin1String(c.folder));

        const QStringList expected = c.added ? QStringList{"C:\\TEXTS", "c:\\audio", QLatin1String(c.boxText)}
                                             : QStringList{"C:\\TEXTS", "c:\\audio"};
        EXPECT_EQ(entries(), expected);
        EXPECT_EQ(box.count(), expected.size());
        EXPECT_EQ(box.text(), QLatin1String(c.boxText));
        EXPECT_EQ(rig.state.DefaultPath, QLatin1String(c.defaultPath));
    }
}

TEST_F(DirectoryHistoryTest, ExitWritesTheSortedListOnceEachAndRefillsTheBox)
{
    // Exact repeats that are not next to each other survive the load, so saving must drop them.
    loadWith({"C:\\B", "C:\\A", "C:\\B", "c:\\a", "C:\\A\\X", "C:\\A"});
    box.addSorted(QStringLiteral("D:\\")); // a default drive choice puts items in the box alone
    box.setText(QStringLiteral("C:\\SHOWN"));

    history.saveOnExit(QStringLiteral("C:\\New"));

    // The file is in character-code order with each folder once, so c:\a comes last. The folder
    // given to saveOnExit is upper-cased and joins the list.
    EXPECT_EQ(historyFile(), QByteArray("C:\\A\r\nC:\\A\\X\r\nC:\\B\r\nC:\\NEW\r\nc:\\a\r\n"));
    EXPECT_EQ(entries(), (QStringList{"C:\\A", "C:\\A\\X", "C:\\B", "C:\\NEW", "c:\\a"}));
    EXPECT_EQ(box.items(), (QStringList{"C:\\A", "c:\\a", "C:\\A\\X", "C:\\B", "C:\\NEW"}));
    EXPECT_EQ(box.text(), QStringLiteral("C:\\NEW"));
    EXPECT_EQ(rig.files.openCount(), 0);
}

TEST_F(DirectoryHistoryTest, ExitWithNothingListedLeavesAnEmptyFile)
{
    writeHistoryFile("");
    history.load();
    history.saveOnExit(QStringLiteral("C:\\"));
    // No folders means no lines at all, not one empty line.
    EXPECT_EQ(historyFile(), QByteArray());
    EXPECT_EQ(rig.state.HistoryCount, 0);
    EXPECT_EQ(box.text(), QStringLiteral("C:\\"));
}

TEST_F(DirectoryHistoryTest, AFileThatCannotBeReadIsReportedNotReplaced)
{
    // Root ignores file permissions, so the unreadable file could not be made.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeHistoryFile("C:\\TEXTS\r\n");
    const QByteArray path = QFile::encodeName(rig.tree.filePath("work/VelkorHistory.txt"));
    // Mode 0 removes every permission, so opening the existing file fails.
    ASSERT_EQ(::chmod(path.constData(), 0), 0);

    EXPECT_EQ(raisedErrorNumber([&] { history.createFileIfMissing(); }), ErrorNumber::PermissionDenied);

    ::chmod(path.constData(), 0644);
    // The failure is not taken for a missing file: the contents survive and ErrorContext names the
    // file.
    EXPECT_EQ(historyFile(), QByteArray("C:\\TEXTS\r\n"));
    EXPECT_EQ(rig.state.ErrorContext, QStringLiteral("Cannot find VelkorHistory.txt"));
}

TEST_F(DirectoryHistoryTest, AMissingFileIsCreatedAndAFirstRunResetsItButNotTheList)
{
    // The new file's only line is LastFolder, which also fills the box text and SlotFolder[0].
    rig.state.LastFolder = QStringLiteral("C:\\");
    history.createFileIfMissing();
    EXPECT_EQ(historyFile(), QByteArray("C:\\\r\n"));
    EXPECT_EQ(box.text(), QStringLiteral("C:\\"));
    EXPECT_EQ(rig.state.SlotFolder[0], QStringLiteral("C:\\"));

    loadWith({"C:\\TEXTS", "C:\\AUDIO"});
    // A file that exists is left as it is.
    history.createFileIfMissing();
    EXPECT_EQ(historyFile(), QByteArray("C:\\TEXTS\r\nC:\\AUDIO\r\n"));

    history.resetFile();
    // resetFile rewrites only the file; the loaded list and the box's two items stay.
    EXPECT_EQ(historyFile(), QByteArray("C:\\\r\n"));
    EXPECT_EQ(entries(), (QStringList{"C:\\TEXTS", "C:\\AUDIO"}));
    EXPECT_EQ(box.count(), 2);
}

} // namespace
