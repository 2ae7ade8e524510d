#pragma once

#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeFileAccess.h"

#include <QFile>
#include <QTemporaryDir>
#include "core/Velkor1.h"
#include "windows/ErrorWindow.h"
#include "widgets/ColourButton.h"
#include "windows/MainWindow.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/port/virtual/VirtualPort.h"
#include "widgets/MainControls.h"
#include "app/VelkorSystem.h"
#include "platform/runtime/TimingPriority.h"

// Asks a TestSystem to leave the start-up to the test.
struct DeferredStart {};

// A whole system on fakes: the virtual port recording writes, a settable clock,
// a desktop that records boxes, and files in memory. Started and shown offscreen.
class TestSystem {
public:
    // The port's Morse input stays at space unless the test gives another.
    explicit TestSystem(std::unique_ptr<VirtualInput> input = std::make_unique<SpaceInput>());
    // Seeded with the same files but not started, so that a test can change them first;
    // a port given here takes the virtual port's place in the system.
    explicit TestSystem(DeferredStart, std::unique_ptr<PortIo> systemPort = nullptr);
    // Started with its input heard in the listener's audio, keying a virtual port of its own, read
    // as the timing asks (the sequence decoder, as for audio by default).
    explicit TestSystem(AudioListener& audio, ReaderTiming timing = ReaderTiming::Sequence);

    // Runs the start-up; false when the program must end.
    bool start() { return system.start(); }

    Velkor1& state() { return system.state(); }
    MainControls& controls() { return system.controls(); }
    // Makes the main window the active one, so focus moves can be seen.
    void activateMainWindow();

    VirtualPort port;
    // The port the system uses in place of `port`, when the test gave one.
    std::unique_ptr<PortIo> portInstead;
    FakeClock clock;
    FakeDesktop desktop;
    FakeFileAccess files;
    // The drives the selection window browses: C: and D: both in an empty temporary folder.
    QTemporaryDir driveRoot;
    DiskFolderAccess folders{DriveMap(QFile::encodeName(driveRoot.path()), QFile::encodeName(driveRoot.path()), {})};
    bool programEnded = false;
    NormalPriority keyingPriority;
    AudioListener* audioInput = nullptr;
    ReaderTiming readerTiming = ReaderTiming::ShortestMark;
    // Keyed at once on the test's thread, through the fake clock.
    VelkorSystem system{Platform{portInstead ? *portInstead : port, clock, desktop, files, folders, keyingPriority,
                                 KeyingPlace::CallersThread, false, {}, audioInput, readerTiming},
                        [this] { programEnded = true; }};

private:
    void seedFiles();
};
