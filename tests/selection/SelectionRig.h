#pragma once

#include "DiskBytes.h"
#include "FakeDesktop.h"
#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "windows/ErrorWindow.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "widgets/SelectionControls.h"
#include "windows/SelectionWindow.h"
#include "selection/TextFileSelection.h"
#include "widgets/MainControls.h"
#include "windows/MainWindow.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A desktop that can change the world while a box waits for its answer.
class BoxWatchingDesktop : public FakeDesktop {
public:
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override
    {
        if (whileBoxShows)
            whileBoxShows();
        return FakeDesktop::messageBox(text, icon, buttons);
    }

    std::function<void()> whileBoxShows;
};

// The text file selection on a temporary tree: C: is tree/home, D: tree/root, E: a
// removable medium that has gone, and the working folder tree/work. Everything else is
// real, on Qt's offscreen platform, with the desktop faked.
class SelectionRig {
public:
    SelectionRig()
    {
        for (const char* folder : {"home/Texts/Old", "home/Audio", "root/Data", "root/media", "work"})
            EXPECT_TRUE(QDir(tree.path()).mkpath(QLatin1String(folder)));
        put("home/A.TXT", "root file\r\n");
        put("home/notes.doc", "");
        put("home/Texts/Morse.txt", QByteArray(100, 'x'));
        put("home/Texts/empty.TXT", "");
        put("home/Texts/one.txt", "x");
        put("home/Texts/two.txt", "\r\n");
        put("home/Texts/readme.doc", "");
        put("root/Data/d.txt", "d\r\n");

        // The defaults the start-up gives before the settings are read.
        state.DefaultDrive = QStringLiteral("C:\\");
        state.DefaultPath = QStringLiteral("C:\\");
        state.LastFolder = QStringLiteral("C:\\");
        state.LastSlot = 1;
        state.SlotPath[0] = SharedTexts::NoFileSelected;
        state.SlotName[0] = SharedTexts::NoFileSelected;
    }

    // The start-up's steps for the selection, on the history file as it stands.
    void startUp()
    {
        selection.createHistoryFileIfMissing();
        selection.showDefaultDrive();
        selection.openStartFolders();
        selection.loadHistory();
        errorNote.clearContext();
    }

    void put(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeDiskBytes(tree.filePath(path), bytes));
    }

    // A file whose name is given as the bytes it has on disk, below the tree.
    void putNative(const QByteArray& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeNativeBytes(QFile::encodeName(tree.path()) + '/' + path, bytes)) << path.constData();
    }

    QByteArray bytesOf(const QString& path) const { return readDiskBytes(tree.filePath(path)); }

    QTemporaryDir tree;
    DriveMap drives{QFile::encodeName(tree.filePath("home")), QFile::encodeName(tree.filePath("root")),
                    "/dev/sdb1 " + QFile::encodeName(tree.filePath("root/media/gone")) + " vfat rw 0 0\n"};
    DiskFileAccess files{QFile::encodeName(tree.filePath("work")), drives};
    DiskFolderAccess folders{drives};
    BoxWatchingDesktop desktop;
    Velkor1 state;
    MainWindow mainWindow;
    ErrorWindow errorWindow;
    MainControls& main = mainWindow.controls();
    ErrorNote errorNote{state};
    BusyGuard guard{state, state, main, desktop};
    ErrorReporter reporter{errorNote, state, errorWindow.controls(), main, desktop};
    int settingsSaves = 0;
    TextFileSelection selection{state, errorNote, state, main, files, folders, desktop, guard, reporter,
                                [this] { ++settingsSaves; }};
    SelectionControls& window = selection.window().controls();
};
