/*
 * Builds the application's subsystems around one shared state record and the two windows, then
 * connects each window event to the handler that serves it. The constructor creates each subsystem
 * after the ones it takes references to, and wires the windows last, so no signal can reach a
 * subsystem that is not built yet. Most button handlers run through handle(), which passes them to
 * the error reporter's trap. Some are connected straight to their handlers, among them the timer,
 * the scroll bar, the port options, quitting and the error window's own controls.
 */
#include "ui/VelkorSystem.h"

#include "errors/ErrorControls.h"
#include "errors/ErrorWindow.h"
#include "ui/ColourButton.h"
#include "ui/ColourLabel.h"
#include "ui/DisplayBox.h"
#include "ui/MainControls.h"
#include "ui/MainWindow.h"
#include "ui/ScaleBox.h"

#include "codes/TabStopDelegate.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

// The windows are built in the initializer list so that main, below, can reach the main window's
// controls. state_ and activityFiles_ are declared before them, so they already exist when their
// references are handed out.
VelkorSystem::VelkorSystem(Platform platform, std::function<void()> endProgram)
    : platform_(platform),
      mainWindow_(std::make_unique<MainWindow>()),
      errorWindow_(std::make_unique<ErrorWindow>())
{
    MainControls& main = mainWindow_->controls();
    busyGuard_ = std::make_unique<BusyGuard>(state_, main, platform_.desktop);
    stopHandler_ = std::make_unique<StopHandler>(state_, main, activityFiles_, platform_.port, platform_.clock);
    portChoice_ = std::make_unique<PortChoice>(state_);
    errorReporter_ = std::make_unique<ErrorReporter>(state_, errorWindow_->controls(), main, platform_.desktop);
    fullPathNotice_ = std::make_unique<FullPathNotice>(state_, platform_.desktop);
    // Keyer takes the busy guard created just above, so this line must stay after it.
    keyer_ = std::make_unique<Keyer>(state_, main, platform_.port, platform_.clock, platform_.desktop, *busyGuard_,
                                     activityFiles_);
    textFileSource_ = std::make_unique<TextFileSource>(state_, main, *keyer_, *busyGuard_, activityFiles_,
                                                       platform_.files, platform_.desktop, *stopHandler_);
    listingButtons_ = std::make_unique<ListingButtons>(state_, main, *busyGuard_);
    parisSource_ = std::make_unique<ParisSource>(state_, main, *keyer_, *busyGuard_);
    // The callback runs later and reaches listingButtons_, created above, through this. It calls
    // the same handler as the Command1 button, but outside handle().
    listedCodesSource_ = std::make_unique<ListedCodesSource>(state_, main, *keyer_, *busyGuard_, platform_.desktop,
                                                             *stopHandler_,
                                                             [this] { listingButtons_->Command1_Click(); });
    keyboardSource_ = std::make_unique<KeyboardSource>(state_, main, *keyer_, *busyGuard_, platform_.port);
    // TimerDispatch takes the main window's Timer1 and several subsystems by reference, so it must
    // be created after all of them.
    timerDispatch_ = std::make_unique<TimerDispatch>(state_, *main.Timer1, *textFileSource_, *parisSource_,
                                                     *listedCodesSource_, *errorReporter_, *stopHandler_);
    startup_ = std::make_unique<Startup>(state_, main, platform_.port, platform_.desktop, platform_.files, *keyer_,
                                         *errorReporter_);
    shutdown_ = std::make_unique<Shutdown>(state_, activityFiles_, platform_.port, std::move(endProgram));
    // Wiring comes last because every connection calls through subsystem pointers that are all set
    // by this point.
    wireMainWindow();
    wireErrorWindow();
}

// Defined here, where MainWindow and ErrorWindow are complete types, so their unique_ptrs can be
// destroyed. Members are destroyed in reverse declaration order, so the subsystems go before the
// windows and the state they refer to.
VelkorSystem::~VelkorSystem() = default;

MainControls& VelkorSystem::controls()
{
    return mainWindow_->controls();
}

bool VelkorSystem::start()
{
    // Only a Fatal outcome ends the program. Any outcome other than Loaded or Fatal keeps it
    // running without this call showing the main window.
    const Startup::Outcome outcome = startup_->Velkor_Load();
    if (outcome == Startup::Outcome::Loaded)
        mainWindow_->show();
    return outcome != Startup::Outcome::Fatal;
}

void VelkorSystem::handle(const std::function<void()>& steps)
{
    errorReporter_->trap(steps);
}

void VelkorSystem::wireGuardedOnly(ColourButton* button, GuardedAction action)
{
    // The result of admit is not used, so a click has no effect beyond what admit itself does.
    connect(button, &QPushButton::clicked, this, [this, action] { busyGuard_->admit(action); });
}

void VelkorSystem::wireMainWindow()
{
    MainControls& main = mainWindow_->controls();

    // Actions whose behaviour beyond the busy guard is not built yet.
    wireGuardedOnly(main.ReadMorse, GuardedAction::ReadMorse);
    wireGuardedOnly(main.ViewText, GuardedAction::ViewText);
    wireGuardedOnly(main.VelkorDirectory[0], GuardedAction::TextFileDirectory);
    wireGuardedOnly(main.SaveScales, GuardedAction::SaveScales);
    wireGuardedOnly(main.EditScales, GuardedAction::EditScales);
    connect(main.Drive1, &QComboBox::activated, this, [this] { busyGuard_->admit(GuardedAction::DriveChange); });
    for (ScaleBox* box : {main.Text2, main.Text3})
        connect(box, &ScaleBox::clicked, this, [this] {
            // A click on Text2 or Text3 asks for EditScales only when ScaleBoxClick was admitted,
            // so the guard judges both actions in turn.
            if (busyGuard_->admit(GuardedAction::ScaleBoxClick))
                busyGuard_->admit(GuardedAction::EditScales);
        });

    connect(main.Start, &QPushButton::clicked, this, [this] { handle([this] { textFileSource_->Start_Click(); }); });
    connect(main.Paris, &QPushButton::clicked, this, [this] { handle([this] { parisSource_->Paris_Click(); }); });
    connect(main.SendAll, &QPushButton::clicked, this,
            [this] { handle([this] { listedCodesSource_->SendAll_Click(); }); });
    connect(main.TextKey, &QPushButton::clicked, this, [this] { handle([this] { keyboardSource_->TextKey_Click(); }); });
    connect(main.MorseKey, &QPushButton::clicked, this,
            [this] { handle([this] { keyboardSource_->MorseKey_Click(); }); });
    connect(main.Text1, &DisplayBox::keyPressed, this,
            [this](int charCode) { handle([this, charCode] { keyboardSource_->Text1_KeyPress(charCode); }); });
    connect(main.Text1, &DisplayBox::keyReleased, this, [this] { handle([this] { keyboardSource_->Text1_KeyUp(); }); });
    connect(main.Text1, &DisplayBox::clicked, this, [this] { keyboardSource_->Text1_Click(); });
    connect(main.Command1, &QPushButton::clicked, this, [this] { handle([this] { listingButtons_->Command1_Click(); }); });
    connect(main.Command2, &QPushButton::clicked, this, [this] { handle([this] { listingButtons_->Command2_Click(); }); });
    connect(main.Command3, &QPushButton::clicked, this, [this] { handle([this] { listingButtons_->Command3_Click(); }); });
    for (QListWidget* listing : main.List1)
        useTabStops(listing);
    connect(main.Timer1, &QTimer::timeout, this, [this] { timerDispatch_->Timer1_Timer(); });
    connect(main.HScroll1, &QScrollBar::valueChanged, this, [this] { keyer_->HScroll1_Change(); });
    connect(main.SetRate, &QPushButton::clicked, this, [this] { handle([this] { keyer_->SetRate_Click(); }); });

    connect(main.StopIt, &QPushButton::clicked, this, [this] { handle([this] { stopHandler_->StopIt_Click(); }); });
    // index is copied into each lambda, so every radio button reports its own position in Option1
    // to PortChoice.
    for (int index = 0; index < static_cast<int>(main.Option1.size()); ++index)
        connect(main.Option1[static_cast<std::size_t>(index)], &QRadioButton::clicked, this,
                [this, index] { portChoice_->Option1_Click(index); });
    connect(main.Label9, &ColourLabel::doubleClicked, this, [this] { fullPathNotice_->Label9_DblClick(); });
    connect(main.Quit, &QPushButton::clicked, this, [this] { shutdown_->Quit_Click(); });
    // Closing the window by its title bar takes the same path as the Quit button.
    connect(mainWindow_.get(), &MainWindow::titleBarClose, this, [this] { shutdown_->Quit_Click(); });
}

void VelkorSystem::wireErrorWindow()
{
    ErrorControls& window = errorWindow_->controls();
    connect(window.Exit, &QPushButton::clicked, this, [this] { errorReporter_->Exit_Click(); });
    connect(window.Label7, &ColourLabel::doubleClicked, this, [this] { errorReporter_->Label7_DblClick(); });
}
