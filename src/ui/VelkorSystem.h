#pragma once

#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/Keyer.h"
#include "core/PortChoice.h"
#include "core/StopHandler.h"
#include "core/Velkor1.h"
#include "codes/ListingButtons.h"
#include "errors/ErrorReporter.h"
#include "sources/KeyboardSource.h"
#include "sources/ListedCodesSource.h"
#include "sources/ParisSource.h"
#include "sources/TextFileSource.h"
#include "sources/TimerDispatch.h"
#include "storage/Shutdown.h"
#include "storage/Startup.h"
#include "ui/FullPathNotice.h"

#include <QObject>
#include <functional>
#include <memory>

class Clock;
class ColourButton;
class Desktop;
class ErrorWindow;
class FileAccess;
class MainWindow;
class PortIo;

// What the system reaches the world through; real in the program, fakes in tests.
struct Platform {
    PortIo& port;
    Clock& clock;
    Desktop& desktop;
    FileAccess& files;
};

// The application: owns the shared record, the windows and the subsystems, and
// wires the windows' events to the subsystems' handlers.
class VelkorSystem : public QObject {
    Q_OBJECT
public:
    VelkorSystem(Platform platform, std::function<void()> endProgram);
    ~VelkorSystem() override;

    // Runs the start-up and shows the main window (or, when loading failed, the error
    // window); false when the program must end.
    bool start();

    Velkor1& state() { return state_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    ErrorWindow& errorWindow() { return *errorWindow_; }
    MainControls& controls();
    ActivityFiles& activityFiles() { return activityFiles_; }
    ErrorReporter& errorReporter() { return *errorReporter_; }
    Keyer& keyer() { return *keyer_; }
    BusyGuard& busyGuard() { return *busyGuard_; }
    TimerDispatch& timerDispatch() { return *timerDispatch_; }

private:
    void wireMainWindow();
    void wireErrorWindow();
    void wireGuardedOnly(ColourButton* button, GuardedAction action);
    // Runs a handler under the error-reporting convention.
    void handle(const std::function<void()>& steps);

    Platform platform_;
    Velkor1 state_;
    ActivityFiles activityFiles_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ErrorWindow> errorWindow_;
    std::unique_ptr<BusyGuard> busyGuard_;
    std::unique_ptr<StopHandler> stopHandler_;
    std::unique_ptr<PortChoice> portChoice_;
    std::unique_ptr<ErrorReporter> errorReporter_;
    std::unique_ptr<Keyer> keyer_;
    std::unique_ptr<ListingButtons> listingButtons_;
    std::unique_ptr<TextFileSource> textFileSource_;
    std::unique_ptr<ParisSource> parisSource_;
    std::unique_ptr<ListedCodesSource> listedCodesSource_;
    std::unique_ptr<KeyboardSource> keyboardSource_;
    std::unique_ptr<TimerDispatch> timerDispatch_;
    std::unique_ptr<FullPathNotice> fullPathNotice_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<Shutdown> shutdown_;
};
