/*
 * Builds the reader and its collaborators as the program wires them, for benchmarks to drive on a
 * given port and clock. Members are constructed in declaration order, so each one exists before
 * those that take it: state, windows, error note and guard first, then keying, the stop handler,
 * the error reporter and finally the reader. Recordings land in a temporary folder that body()
 * reads back.
 */
#pragma once

#include "SilentDesktop.h"
#include "codes/DecodeTable.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/InlineKeying.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "platform/files/DiskFileAccess.h"
#include "reader/Reader.h"
#include "windows/ErrorWindow.h"
#include "windows/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The reader as the program builds and wires it, freshly started, on the port and clock given;
// recordings go to a temporary folder.
class WiredReader {
public:
    WiredReader(PortIo& port, Clock& clock) : port(port), clock(clock)
    {
        FillDecodeLevels(state);
        BuildDecodeTable(state);
        state.RxShortestMark = 100000;
        state.RxDahThreshold = 200000;
        state.RxLetterThreshold = 200000;
        state.RxWordThreshold = 700000;
        state.PortData = 888;
        state.PortStatus = 889;
        // A word the reader still holds is recorded before the recording closes, so it reaches the
        // file.
        stopHandler.setBeforeClosingRecording([this] { reader.RecordPendingWord(); });
    }

    // The latest recording's body: its second line.
    QString body() const
    {
        const QDir dir(folder.path());
        // QDir::Time sorts newest first, so value(0) is the latest recording; with no match it is
        // an empty name.
        const QStringList names = dir.entryList({QStringLiteral("Velkor*.txt")}, QDir::Files, QDir::Time);
        QFile recording(dir.filePath(names.value(0)));
        if (!recording.open(QIODevice::ReadOnly))
            return {};
        // Lines end in CRLF; value(1) is empty when the file has fewer than two lines.
        return QString::fromLatin1(recording.readAll()).split(QStringLiteral("\r\n")).value(1);
    }

    PortIo& port;
    Clock& clock;
    QTemporaryDir folder;
    SilentDesktop desktop;
    // Declared after folder, so the temporary folder's path exists when this is built.
    DiskFileAccess files{QFile::encodeName(folder.path())};
    Velkor1 state;
    ActivityFiles activityFiles;
    MainWindow mainWindow;
    ErrorWindow errorWindow;
    // Bound only after mainWindow is constructed, since it is declared later.
    MainControls& controls = mainWindow.controls();
    ErrorNote errorNote{state};
    BusyGuard guard{state, state, controls, desktop};
    InlineKeying keying{port, clock};
    StopHandler stopHandler{{state, state, state, state}, controls, activityFiles, port, clock, keying, guard};
    ErrorReporter errorReporter{errorNote, state, errorWindow.controls(), controls, desktop};
    Reader reader{{state, state, state, state, state, state, errorNote},
                  controls,
                  port,
                  clock,
                  desktop,
                  guard,
                  activityFiles,
                  files,
                  errorReporter,
                  stopHandler};
};
