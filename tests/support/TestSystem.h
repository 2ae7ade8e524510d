#pragma once

#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeFileAccess.h"

#include <QTemporaryDir>
#include "core/Velkor1.h"
#include "errors/ErrorWindow.h"
#include "ui/ColourButton.h"
#include "ui/MainWindow.h"
#include "platform/DiskFolderAccess.h"
#include "platform/DriveMap.h"
#include "platform/VirtualPort.h"
#include "ui/MainControls.h"
#include "ui/VelkorSystem.h"

// A whole system on fakes: the virtual port recording writes, a settable clock,
// a desktop that records boxes, and files in memory. Started and shown offscreen.
class TestSystem {
public:
    // The port's Morse input stays at space unless the test gives another.
    explicit TestSystem(std::unique_ptr<VirtualInput> input = std::make_unique<SpaceInput>());

    Velkor1& state() { return system.state(); }
    MainControls& controls() { return system.controls(); }
    // Makes the main window the active one, so focus moves can be seen.
    void activateMainWindow();

    VirtualPort port;
    FakeClock clock;
    FakeDesktop desktop;
    FakeFileAccess files;
    // The drives the selection window browses: C: and D: both in an empty temporary folder.
    QTemporaryDir driveRoot;
    DiskFolderAccess folders{DriveMap(driveRoot.path(), driveRoot.path(), {})};
    bool programEnded = false;
    VelkorSystem system{Platform{port, clock, desktop, files, folders}, [this] { programEnded = true; }};
};
