#pragma once

#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeFileAccess.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/ErrorNote.h"
#include "core/InlineKeying.h"
#include "core/Keyer.h"
#include "core/SendingView.h"
#include "core/StopHandler.h"
#include "core/TimingControls.h"
#include "core/Velkor1.h"
#include "platform/port/virtual/VirtualPort.h"
#include "widgets/MainControls.h"
#include "windows/MainWindow.h"

#include <memory>

// The shared record, the main window's controls and the core objects (busy guard, Stop
// handler, keyer keying at once on the caller, the sending view that listens to it, the timing
// controls) on fakes, with nothing wired: a subsystem's tests build the objects they test on it. The record stands as a start-up on an ordinary folder leaves it: port 378h,
// Rate 4700, the slider at 12 with its element lengths, the colour set, no file chosen.
class CoreRig {
public:
    // The port's Morse input stays at space unless the test gives another.
    explicit CoreRig(std::unique_ptr<VirtualInput> input = std::make_unique<SpaceInput>());

    // Makes the main window the active one, so focus moves can be seen.
    void activateMainWindow();

    Velkor1 state;
    MainWindow window;
    MainControls& controls = window.controls();
    FakeClock clock;
    FakeDesktop desktop;
    FakeFileAccess files;
    // Stamps each write with the fake clock's monotonic time, so keying can be checked in ns; its
    // input's timeline is waited through on the fake clock.
    VirtualPort port;
    ActivityFiles activityFiles;
    // The only way the record's error lines change.
    ErrorNote errorNote{state};
    BusyGuard guard{state, state, controls, desktop};
    InlineKeying keying{port, clock};
    StopHandler stopHandler{{state, state, state, state}, controls, activityFiles, port, clock, keying, guard};
    SendingView sendingView{state, state, errorNote, controls, clock, activityFiles};
    Keyer keyer{{state, state, state}, keying, clock, sendingView};
    TimingControls timing{state, keyer, controls, guard, desktop};
};
