#include "ui/VelkorSystem.h"

#include "errors/ErrorControls.h"
#include "errors/ErrorWindow.h"
#include "ui/ColourButton.h"
#include "ui/ColourLabel.h"
#include "ui/DisplayBox.h"
#include "ui/MainControls.h"
#include "ui/MainWindow.h"
#include "ui/ScaleBox.h"

#include <QComboBox>
#include <QRadioButton>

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
    startup_ = std::make_unique<Startup>(state_, main, platform_.port, platform_.desktop);
    shutdown_ = std::make_unique<Shutdown>(state_, activityFiles_, platform_.port, std::move(endProgram));
    wireMainWindow();
    wireErrorWindow();
}

VelkorSystem::~VelkorSystem() = default;

MainControls& VelkorSystem::controls()
{
    return mainWindow_->controls();
}

bool VelkorSystem::start()
{
    if (!startup_->Velkor_Load())
        return false;
    mainWindow_->show();
    return true;
}

void VelkorSystem::handle(const std::function<void()>& steps)
{
    errorReporter_->trap(steps);
}

void VelkorSystem::wireGuardedOnly(ColourButton* button, GuardedAction action)
{
    connect(button, &QPushButton::clicked, this, [this, action] { busyGuard_->admit(action); });
}

void VelkorSystem::wireMainWindow()
{
    MainControls& main = mainWindow_->controls();

    // Actions whose behaviour beyond the busy guard is not built yet.
    wireGuardedOnly(main.Start, GuardedAction::SendTextFile);
    wireGuardedOnly(main.Paris, GuardedAction::Paris);
    wireGuardedOnly(main.SendAll, GuardedAction::SendAll);
    wireGuardedOnly(main.ReadMorse, GuardedAction::ReadMorse);
    wireGuardedOnly(main.ViewText, GuardedAction::ViewText);
    wireGuardedOnly(main.VelkorDirectory[0], GuardedAction::TextFileDirectory);
    wireGuardedOnly(main.Command3, GuardedAction::HideCodes);
    wireGuardedOnly(main.SaveScales, GuardedAction::SaveScales);
    wireGuardedOnly(main.SetRate, GuardedAction::SetTiming);
    wireGuardedOnly(main.TextKey, GuardedAction::TextKey);
    wireGuardedOnly(main.MorseKey, GuardedAction::MorseKey);
    wireGuardedOnly(main.EditScales, GuardedAction::EditScales);
    connect(main.Drive1, &QComboBox::activated, this, [this] { busyGuard_->admit(GuardedAction::DriveChange); });
    for (ScaleBox* box : {main.Text2, main.Text3})
        connect(box, &ScaleBox::clicked, this, [this] {
            if (busyGuard_->admit(GuardedAction::ScaleBoxClick))
                busyGuard_->admit(GuardedAction::EditScales);
        });

    connect(main.Text1, &DisplayBox::clicked, this, [this] { busyGuard_->deflectFromDisplay(); });
    connect(main.Text1, &DisplayBox::keyPressed, this, [this] { busyGuard_->deflectFromDisplay(); });

    connect(main.StopIt, &QPushButton::clicked, this, [this] { handle([this] { stopHandler_->StopIt_Click(); }); });
    for (int index = 0; index < static_cast<int>(main.Option1.size()); ++index)
        connect(main.Option1[static_cast<std::size_t>(index)], &QRadioButton::clicked, this,
                [this, index] { portChoice_->Option1_Click(index); });
    connect(main.Label9, &ColourLabel::doubleClicked, this, [this] { fullPathNotice_->Label9_DblClick(); });
    connect(main.Quit, &QPushButton::clicked, this, [this] { shutdown_->Quit_Click(); });
    connect(mainWindow_.get(), &MainWindow::titleBarClose, this, [this] { shutdown_->Quit_Click(); });
}

void VelkorSystem::wireErrorWindow()
{
    ErrorControls& window = errorWindow_->controls();
    connect(window.Exit, &QPushButton::clicked, this, [this] { errorReporter_->Exit_Click(); });
    connect(window.Label7, &ColourLabel::doubleClicked, this, [this] { errorReporter_->Label7_DblClick(); });
}
