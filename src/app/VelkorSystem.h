#pragma once

#include "codes/ListingButtons.h"
#include "core/ActivityFiles.h"
#include "core/BusyGuard.h"
#include "core/GuardedFileAccess.h"
#include "core/Keyer.h"
#include "core/KeyingExecutor.h"
#include "core/PortChoice.h"
#include "core/SendingView.h"
#include "core/StartupRecord.h"
#include "core/StopHandler.h"
#include "core/TimingControls.h"
#include "core/ErrorNote.h"
#include "core/Velkor1.h"
#include "errors/ErrorReporter.h"
#include "network/ListenAddress.h"
#include "network/NetworkKeying.h"
#include "network/NetworkListener.h"
#include "platform/port/wrappers/LockedPort.h"
#include "reader/Reader.h"
#include "reader/TimingChoice.h"
#include "selection/TextFileSelection.h"
#include "sources/KeyboardSource.h"
#include "sources/ListedCodesSource.h"
#include "sources/ParisSource.h"
#include "sources/TextFileSource.h"
#include "sources/TimerDispatch.h"
#include "storage/FirstRunMarker.h"
#include "storage/ScaleEditing.h"
#include "storage/ScaleFile.h"
#include "storage/SettingsFile.h"
#include "tone/SpectrumHandOver.h"
#include "startup/Shutdown.h"
#include "startup/Startup.h"
#include "selection/FullPathNotice.h"

#include <QObject>
#include <functional>
#include <memory>

class AudioListener;
class Clock;
class Desktop;
class ErrorWindow;
class FileAccess;
class FolderAccess;
class MainWindow;
class PortIo;
class TimingPriority;
class WaterfallWindow;

// Where the key line is written at each deadline: on a thread of its own in the program; on the
// caller's thread, at once through the clock, for tests on a fake clock.
enum class KeyingPlace { OwnThread, CallersThread };

// What the system reaches the world through; real in the program, fakes in tests.
struct Platform {
    PortIo& port;
    Clock& clock;
    Desktop& desktop;
    FileAccess& files;
    FolderAccess& folders;
    // The keying thread's priority.
    TimingPriority& timingPriority;
    KeyingPlace keying = KeyingPlace::OwnThread;
    // The windowing system sends a held key's auto-repeat as presses only, so each key release it
    // sends is real (see requestDetectableAutoRepeat).
    bool keyReleasesFinal = false;
    // The sidetone's pitch as loggers set it; none when no sidetone is on.
    SidetonePitch sidetonePitch = {};
    // The audio the input line is heard in, shown in a waterfall window of its own; none when the
    // port's own input line is read.
    AudioListener* audioInput = nullptr;
    // How the reader tells the keying apart (VELKOR_READER, or the input's own); the sequence
    // decoder reads the audio input's frames.
    ReaderTiming readerTiming = ReaderTiming::ShortestMark;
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
    // The audio input's waterfall; none without audio input.
    WaterfallWindow* waterfallWindow() { return waterfallWindow_.get(); }
    MainControls& controls();
    ActivityFiles& activityFiles() { return activityFiles_; }
    ErrorReporter& errorReporter() { return *errorReporter_; }
    BusyGuard& busyGuard() { return *busyGuard_; }
    Keyer& keyer() { return *keyer_; }
    TimerDispatch& timerDispatch() { return *timerDispatch_; }
    TextFileSelection& selection() { return *selection_; }
    NetworkKeying& networkKeying() { return *networkKeying_; }

    // Takes loggers' datagrams from the address; false, with the reason, when it cannot be bound.
    bool listenForLoggers(const ListenAddress& at, QString& whyNot);
    // The port the loggers' listener is bound to; 0 while there is none.
    quint16 loggerPort() const { return listener_ ? listener_->port() : 0; }

private:
    void wireMainWindow();
    void wireErrorWindow();
    void wireWaterfallWindow();
    // Runs a handler under the error-reporting convention.
    void handle(const std::function<void()>& steps);

    Platform platform_;
    // Every subsystem and the keying thread share the platform's port through this.
    LockedPort port_{platform_.port};
    Velkor1 state_;
    // The only way the record's error lines change.
    ErrorNote errorNote_{state_};
    StartupRecord startupRecord_;
    // Every subsystem's files: the platform's, guarded for a start-up that stopped part-way.
    GuardedFileAccess files_{platform_.files, startupRecord_, errorNote_};
    ActivityFiles activityFiles_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ErrorWindow> errorWindow_;
    std::unique_ptr<WaterfallWindow> waterfallWindow_;
    // The listening thread's spectra, on their way to the waterfall window.
    std::unique_ptr<SpectrumHandOver> spectrumHandOver_;
    std::unique_ptr<KeyingExecutor> keying_;
    std::unique_ptr<BusyGuard> busyGuard_;
    std::unique_ptr<StopHandler> stopHandler_;
    std::unique_ptr<ErrorReporter> errorReporter_;
    std::unique_ptr<PortChoice> portChoice_;
    std::unique_ptr<FullPathNotice> fullPathNotice_;
    std::unique_ptr<SendingView> sendingView_;
    std::unique_ptr<Keyer> keyer_;
    std::unique_ptr<TimingControls> timingControls_;
    std::unique_ptr<ListingButtons> listingButtons_;
    std::unique_ptr<SettingsFile> settingsFile_;
    std::unique_ptr<ScaleFile> scaleFile_;
    std::unique_ptr<ScaleEditing> scaleEditing_;
    std::unique_ptr<FirstRunMarker> firstRunMarker_;
    std::unique_ptr<TextFileSelection> selection_;
    std::unique_ptr<TextFileSource> textFileSource_;
    std::unique_ptr<ParisSource> parisSource_;
    std::unique_ptr<ListedCodesSource> listedCodesSource_;
    std::unique_ptr<KeyboardSource> keyboardSource_;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<TimerDispatch> timerDispatch_;
    std::unique_ptr<NetworkKeying> networkKeying_;
    std::unique_ptr<NetworkListener> listener_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<Shutdown> shutdown_;
};
