/*
 * Builds the whole program from one shared state record and the platform's parts, then connects
 * the windows' signals to them. The constructor creates each part after the parts it takes by
 * reference. A few links run the other way, through callbacks that read a member only when they
 * are called, such as the keying thread reaching the timer dispatch or the settings file asking
 * the selection for the history box text. Button clicks and most control events run inside the
 * error reporter's trap through handle. start loads the program and shows the windows, and
 * listenForLoggers adds the UDP listener whose datagrams feed the network keying.
 */
#include "app/VelkorSystem.h"

#include "codes/TabStopDelegate.h"
#include "core/InlineKeying.h"
#include "core/KeyingThread.h"
#include "widgets/ErrorControls.h"
#include "windows/ErrorWindow.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/DisplayBox.h"
#include "widgets/MainControls.h"
#include "windows/MainWindow.h"
#include "windows/SelectionWindow.h"
#include "windows/BesidePlacement.h"
#include "windows/WaterfallWindow.h"
#include "tone/AudioListener.h"
#include "widgets/ScaleBox.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

VelkorSystem::VelkorSystem(Platform platform, std::function<void()> endProgram)
    : platform_(platform),
      mainWindow_(std::make_unique<MainWindow>()),
      errorWindow_(std::make_unique<ErrorWindow>())
{
    MainControls& main = mainWindow_->controls();
    main.Text1->setReleasesFinal(platform_.keyReleasesFinal);
    Desktop& desktop = platform_.desktop;
    FileAccess& files = files_;
    busyGuard_ = std::make_unique<BusyGuard>(state_, state_, main, desktop);
    busyGuard_->setStartupRecord(startupRecord_);
    // The thread's failure and ready callbacks dereference timerDispatch_ only when they fire, so
    // the timer dispatch, built further down, must exist before the thread reports anything.
    if (platform_.keying == KeyingPlace::OwnThread)
        keying_ = std::make_unique<KeyingThread>(
            port_, platform_.clock, platform_.timingPriority,
            [this](const RunTimeError& error) { timerDispatch_->keyingFailed(error); },
            [this] { timerDispatch_->keyerReady(); });
    else
        keying_ = std::make_unique<InlineKeying>(port_, platform_.clock);
    // The stop handler needs the keying and busy guard made above. The sources, the reader and the
    // network keying built later all take it by reference.
    stopHandler_ = std::make_unique<StopHandler>(StopParts{state_, state_, state_, state_}, main, activityFiles_, port_,
                                                 platform_.clock, *keying_, *busyGuard_);
    errorReporter_ = std::make_unique<ErrorReporter>(errorNote_, state_, errorWindow_->controls(), main, desktop);
    portChoice_ = std::make_unique<PortChoice>(state_, port_);
    fullPathNotice_ = std::make_unique<FullPathNotice>(state_, desktop);
    sendingView_ = std::make_unique<SendingView>(state_, state_, errorNote_, main, platform_.clock, activityFiles_);
    keyer_ = std::make_unique<Keyer>(KeyerParts{state_, state_, state_}, *keying_, platform_.clock, *sendingView_);
    timingControls_ = std::make_unique<TimingControls>(state_, *keyer_, main, *busyGuard_, desktop);
    listingButtons_ = std::make_unique<ListingButtons>(state_, state_, state_, main, *busyGuard_);
    // The history box text is asked of selection_ at each save, so selection_, built a few steps
    // later, must exist before the first SaveDefaults call.
    settingsFile_ = std::make_unique<SettingsFile>(state_, state_, state_, errorNote_, files,
                                                   [this] { return selection_->historyBoxText(); });
    scaleFile_ = std::make_unique<ScaleFile>(errorNote_, main, files);
    scaleEditing_ = std::make_unique<ScaleEditing>(main, *busyGuard_, *scaleFile_, *errorReporter_, desktop);
    firstRunMarker_ = std::make_unique<FirstRunMarker>(errorNote_, files, platform_.clock);
    selection_ = std::make_unique<TextFileSelection>(state_, errorNote_, state_, main, files, platform_.folders, desktop,
                                                     *busyGuard_, *errorReporter_, [this] { settingsFile_->SaveDefaults(); });
    timerDispatch_ = std::make_unique<TimerDispatch>(state_, *main.Timer1, *keyer_, *errorReporter_);
    // One wiring bundle is shared by the text file, PARIS, listed codes and keyboard sources, so
    // all four drive the same keyer, sending view, busy guard and timer dispatch.
    const SourceWiring wiring{main, *keyer_, *sendingView_, *busyGuard_, *timerDispatch_, state_};
    textFileSource_ = std::make_unique<TextFileSource>(wiring, state_, state_, activityFiles_, files, desktop,
                                                       *stopHandler_);
    parisSource_ = std::make_unique<ParisSource>(wiring, state_, *stopHandler_);
    listedCodesSource_ = std::make_unique<ListedCodesSource>(wiring, state_, state_, desktop, *stopHandler_,
                                                             selection_->window(),
                                                             [this] { listingButtons_->Command1_Click(); });
    keyboardSource_ = std::make_unique<KeyboardSource>(wiring, state_, state_);
    reader_ = std::make_unique<Reader>(ReaderParts{state_, state_, state_, state_, state_, state_, errorNote_}, main,
                                       port_, platform_.clock, desktop, *busyGuard_, activityFiles_, files,
                                       *errorReporter_, *stopHandler_);
    reader_->setInputThreadPriority(platform_.timingPriority);
    reader_->setTolerantTiming(platform_.readerTiming == ReaderTiming::Tolerant);
    // Sequence reading is switched on only when the platform also has an audio input. Tolerant
    // timing is on only when Tolerant was chosen.
    if (platform_.readerTiming == ReaderTiming::Sequence && platform_.audioInput)
        reader_->readSequences(*platform_.audioInput);
    // During reading, each timer tick reaches the reader through this hook.
    timerDispatch_->setReadingStep([this] { reader_->ReadingStep(); });
    networkKeying_ = std::make_unique<NetworkKeying>(NetworkKeyingParts{
        state_, state_, state_, main, *keyer_, *sendingView_, *timerDispatch_, *stopHandler_, *busyGuard_, *errorReporter_,
        platform_.clock,
        platform_.sidetonePitch,
        [this](const QByteArray& reply, const ReplyTarget& to) {
            // Until listenForLoggers has succeeded, listener_ is null and replies are dropped.
            if (listener_)
                listener_->send(reply, to.address, to.port);
        },
        [](const QString& line) { QTextStream(stderr) << line << Qt::endl; }});
    // A word still being read when Stop is clicked is written to the recording before its closing
    // line.
    stopHandler_->setBeforeClosingRecording([this] { reader_->RecordPendingWord(); });
    // A finished calibration saves the settings at once.
    timingControls_->setAfterCalibration([this] { settingsFile_->SaveDefaults(); });
    startup_ = std::make_unique<Startup>(
        main, StartupParts{state_, state_, state_, state_, state_, state_, state_, errorNote_, port_, desktop, files,
                           *timingControls_, *errorReporter_, *scaleFile_, *settingsFile_, *firstRunMarker_, *selection_,
                           startupRecord_});
    shutdown_ = std::make_unique<Shutdown>(state_, activityFiles_, port_, *keying_, std::move(endProgram));
    wireMainWindow();
    wireErrorWindow();
    // The waterfall exists only with an audio input. start and the destructor test for it in the
    // same way.
    if (platform_.audioInput)
        wireWaterfallWindow();
}

// Runs before the members are destroyed, so both steps still reach live parts. The spectrum
// callback is cleared while the hand-over it points at exists, and endKeying runs while the port
// and keying still exist.
VelkorSystem::~VelkorSystem()
{
    // The listening thread outlives the windows.
    if (platform_.audioInput)
        platform_.audioInput->onSpectrum({});
    // Ended other than by Quit while keying: the line goes up as Quit puts it.
    if (keying_->keying())
        shutdown_->endKeying();
}

MainControls& VelkorSystem::controls()
{
    return mainWindow_->controls();
}

bool VelkorSystem::start()
{
    const Startup::Outcome outcome = startup_->Velkor_Load();
    // Only Loaded shows the windows. Fatal returns false, and any other outcome returns true with
    // the windows left hidden.
    if (outcome == Startup::Outcome::Loaded) {
        mainWindow_->show();
        if (waterfallWindow_) {
            // The main window is shown first. The waterfall is then placed from the main window's
            // frame, its own frame size and the screen's available area.
            waterfallWindow_->move(besideWithoutCovering(mainWindow_->frameGeometry(), waterfallWindow_->frameGeometry().size(),
                                                         mainWindow_->screen()->availableGeometry()));
            waterfallWindow_->show();
        }
    }
    return outcome != Startup::Outcome::Fatal;
}

bool VelkorSystem::listenForLoggers(const ListenAddress& at, QString& whyNot)
{
    // The new listener is kept only if listen succeeds. On failure, whyNot holds the reason listen
    // gave, and any earlier listener_ stays in place.
    auto listener = std::make_unique<NetworkListener>(
        [this](const QByteArray& datagram, const QHostAddress& from, quint16 fromPort) {
            // The sender's address and port become the reply target, which the reply callback in
            // the constructor hands back to listener_->send.
            networkKeying_->receive(datagram, ReplyTarget{from, fromPort});
        });
    if (!listener->listen(at.address, at.port, whyNot))
        return false;
    listener_ = std::move(listener);
    // A non-empty exposure warning for this address goes to stderr, and listening goes on
    // regardless.
    if (const QString warning = exposureWarning(at); !warning.isEmpty())
        QTextStream(stderr) << warning << Qt::endl;
    return true;
}

void VelkorSystem::wireWaterfallWindow()
{
    waterfallWindow_ = std::make_unique<WaterfallWindow>();
    AudioListener& listener = *platform_.audioInput;
    connect(waterfallWindow_.get(), &WaterfallWindow::pitchChosen, this, [&listener](double hz) { listener.setPitch(hz); });
    // A waterfall the user closed comes back when reading starts.
    connect(mainWindow_->controls().ReadMorse, &QAbstractButton::clicked, waterfallWindow_.get(), &QWidget::show);
    // Spectra come on the listening thread; the window shows them on its own.
    spectrumHandOver_ = std::make_unique<SpectrumHandOver>([window = waterfallWindow_.get()](const ToneSpectrum& spectrum) {
        window->addSpectrum(spectrum.decibels, spectrum.lowHz, spectrum.highHz, spectrum.pitchHz, spectrum.signalDecibels,
                            spectrum.noiseDecibels);
    });
    // The listener's callback holds a raw pointer to the hand-over, and the destructor clears that
    // callback before the hand-over is destroyed.
    listener.onSpectrum([handOver = spectrumHandOver_.get()](const ToneSpectrum& spectrum) { handOver->hand(spectrum); });
}

void VelkorSystem::handle(const std::function<void()>& steps)
{
    // This is the one path that onClick and the other trapped events share into the error
    // reporter.
    errorReporter_->trap(steps);
}

void VelkorSystem::wireMainWindow()
{
    MainControls& main = mainWindow_->controls();
    // Each button's steps are wrapped in handle, so every click runs under the error reporter's
    // trap.
    const auto onClick = [this](QAbstractButton* button, std::function<void()> steps) {
        connect(button, &QAbstractButton::clicked, this, [this, steps = std::move(steps)] { handle(steps); });
    };

    onClick(main.Start, [this] { textFileSource_->Start_Click(); });
    onClick(main.Paris, [this] { parisSource_->Paris_Click(); });
    onClick(main.SendAll, [this] { listedCodesSource_->SendAll_Click(); });
    onClick(main.ReadMorse, [this] { reader_->ReadMorse_Click(); });
    onClick(main.TextKey, [this] { keyboardSource_->TextKey_Click(); });
    onClick(main.MorseKey, [this] { keyboardSource_->MorseKey_Click(); });
    // Stop first ends the network keying, then lets the stop handler end whatever else is running.
    onClick(main.StopIt, [this] {
        networkKeying_->StopIt_Click();
        stopHandler_->StopIt_Click();
    });
    onClick(main.SetRate, [this] { timingControls_->SetRate_Click(); });
    onClick(main.Command1, [this] { listingButtons_->Command1_Click(); });
    onClick(main.Command2, [this] { listingButtons_->Command2_Click(); });
    onClick(main.Command3, [this] { listingButtons_->Command3_Click(); });
    onClick(main.EditScales, [this] { scaleEditing_->EditScales_Click(); });
    onClick(main.SaveScales, [this] { scaleEditing_->SaveScales_Click(); });
    onClick(main.VelkorDirectory[0], [this] { selection_->VelkorDirectory_Click(0); });
    onClick(main.ViewText, [this] { selection_->ViewText_Click(); });
    onClick(main.Quit, [this] { shutdown_->Quit_Click(); });
    for (int index = 0; index < static_cast<int>(main.Option1.size()); ++index)
        onClick(main.Option1[static_cast<std::size_t>(index)], [this, index] {
            // Choosing a port saves the settings straight after, in the same trapped step, so the
            // settings file holds the new choice.
            portChoice_->Option1_Click(index);
            settingsFile_->SaveDefaults();
        });

    connect(main.Drive1, &QComboBox::activated, this, [this] { handle([this] { selection_->Drive1_Change(); }); });
    for (ScaleBox* box : {main.Text2, main.Text3})
        connect(box, &ScaleBox::clicked, this, [this] { handle([this] { scaleEditing_->ScaleBox_Click(); }); });
    connect(main.Text1, &DisplayBox::keyPressed, this,
            [this](int charCode) { handle([this, charCode] { keyboardSource_->Text1_KeyPress(charCode); }); });
    connect(main.Text1, &DisplayBox::keyReleased, this, [this] { handle([this] { keyboardSource_->Text1_KeyUp(); }); });
    // Display clicks, timer ticks, slider moves, the path notice and the title bar close are
    // connected directly rather than through handle.
    connect(main.Text1, &DisplayBox::clicked, this, [this] { keyboardSource_->Text1_Click(); });
    connect(main.Timer1, &QTimer::timeout, this, [this] { timerDispatch_->Timer1_Timer(); });
    connect(main.HScroll1, &QScrollBar::valueChanged, this, [this] {
        // A slider move updates both the timing controls and the network keying.
        timingControls_->HScroll1_Change();
        networkKeying_->HScroll1_Change();
    });
    connect(main.Label9, &ColourLabel::doubleClicked, this, [this] { fullPathNotice_->Label9_DblClick(); });
    // Closing the main window by its title bar does what Quit does.
    connect(mainWindow_.get(), &MainWindow::titleBarClose, this, [this] { shutdown_->Quit_Click(); });
    for (QListWidget* listing : main.List1)
        useTabStops(listing);
}

void VelkorSystem::wireErrorWindow()
{
    ErrorControls& window = errorWindow_->controls();
    // The error window's Exit and Label7 double-click go straight to the reporter, outside its
    // trap.
    connect(window.Exit, &QPushButton::clicked, this, [this] { errorReporter_->Exit_Click(); });
    connect(window.Label7, &ColourLabel::doubleClicked, this, [this] { errorReporter_->Label7_DblClick(); });
}
