/*
 * Builds the selection window and the handler objects that share one SelectionScope, fills both
 * drive lists from one list of drive names, and connects each control of the window to its
 * handler. The members are built in their declared order, so the window exists before the scope
 * and the history read its controls, and the history exists before the handlers that take it.
 * showDefaultDrive searches the main drive list that the constructor fills.
 */
#include "selection/TextFileSelection.h"

#include "core/ErrorNote.h"
#include "core/RecordParts.h"
#include "errors/ErrorReporter.h"
#include "platform/files/FolderAccess.h"
#include "selection/DirShow.h"
#include "widgets/DriveList.h"
#include "widgets/FileList.h"
#include "widgets/FileNameBox.h"
#include "widgets/FolderList.h"
#include "widgets/HistoryBox.h"
#include "windows/SelectionWindow.h"
#include "widgets/ColourButton.h"
#include "widgets/MainControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <utility>

// picking_ calls exit_.leave() through its lambda, and exit_ is built before it; saveDefaults is
// moved only into driveChoice_, the last member, after exit_ has been given it.
TextFileSelection::TextFileSelection(SelectionPart& selection, ErrorNote& errorNote, const ActivityPart& activity,
                                     MainControls& main, FileAccess& files, FolderAccess& folders, Desktop& desktop,
                                     BusyGuard& guard, ErrorReporter& reporter, std::function<void()> saveDefaults)
    : window_(std::make_unique<SelectionWindow>(folders)),
      scope_{selection, window_->controls(), main, files, folders, desktop, reporter},
      errorNote_(errorNote),
      history_(selection, errorNote, *window_->controls().Combo1, files, folders),
      navigation_(scope_, errorNote, history_),
      exit_(scope_, activity, history_, saveDefaults),
      picking_(scope_, errorNote, [this] { exit_.leave(); }),
      viewing_(scope_, errorNote, guard),
      directory_(scope_, errorNote, guard, history_),
      driveChoice_(scope_, guard, std::move(saveDefaults))
{
    // One list of drive names feeds both drive lists, so the two offer the same drives.
    const QStringList drives = folders.driveNames();
    main.Drive1->addItems(drives);
    window_->controls().Drive1->setDrives(drives);
    wireWindow();
}

TextFileSelection::~TextFileSelection() = default;

QString TextFileSelection::historyBoxText() const
{
    return window_->controls().Combo1->text();
}

void TextFileSelection::showDefaultDrive()
{
    // A negative index, when no entry matches the default path, leaves the list's current entry
    // unchanged.
    const int index = driveIndex(*scope_.main.Drive1, scope_.selection.DefaultPath);
    if (index >= 0)
        scope_.main.Drive1->setCurrentIndex(index);
}

void TextFileSelection::openStartFolders()
{
    const SelectionPart& selection = scope_.selection;
    SelectionControls& c = window_->controls();
    // Each context replaces the last one before its step, so a failure is reported under the drive
    // or path being opened; neither context is cleared here.
    errorNote_.setContext(QStringLiteral("Cannot correctly access Velkor Directory Default Drive path  ")
                          + selection.DefaultDrive);
    c.Drive1->setDrive(selection.DefaultDrive);
    errorNote_.setContext(QStringLiteral("Cannot correctly access Velkor Directory (Drive C$) path  ")
                          + selection.DefaultPath);
    c.Dir1->setPath(selection.DefaultPath);
}

void TextFileSelection::wireWindow()
{
    SelectionControls& c = window_->controls();
    QWidget* context = window_.get();
    ErrorReporter& reporter = scope_.reporter;

    // The lists run their change handlers inside the assignment; a user's pick is such an
    // assignment, and its failures are reported here.
    c.Drive1->setChangeHandler([this] { navigation_.Drive1_Change(); });
    // The window is the context of each connection, so the connections end with it; the lambdas
    // hold references to the reporter and the controls, which must outlive the window.
    QObject::connect(c.Drive1, &DriveList::chosen, context,
                     [&reporter, &c](const QString& name) { reporter.trap([&] { c.Drive1->setDrive(name); }); });
    c.Dir1->setChangeHandler([this] { navigation_.Dir1_Change(); });
    // A folder the user opens is named in the report of its failure.
    QObject::connect(c.Dir1, &FolderList::chosen, context, [this, &reporter, &c](const QString& path) {
        // The context is cleared only after setPath returns, so a folder that fails keeps its path
        // in the note for the report.
        errorNote_.setContext(path);
        reporter.trap([&] {
            c.Dir1->setPath(path);
            errorNote_.clearContext();
        });
    });

    QObject::connect(c.Combo1, &QComboBox::activated, context, [this] { navigation_.Combo1_Click(); });
    QObject::connect(c.File1, &QListWidget::itemClicked, context, [this] { picking_.File1_Click(); });
    QObject::connect(c.File1, &QListWidget::itemDoubleClicked, context, [this] { picking_.File1_DblClick(); });
    QObject::connect(c.Text1, &FileNameBox::doubleClicked, context, [this] { picking_.Text1_DblClick(); });
    // Toggling the filter, pressing Refresh, or any edit of Text2 lists the folder again through
    // dirshow.
    QObject::connect(c.FilterBox, &QCheckBox::clicked, context, [this] { dirshow(scope_); });
    QObject::connect(c.RefreshA, &QPushButton::clicked, context, [this] { dirshow(scope_); });
    QObject::connect(c.Text2, &QLineEdit::textChanged, context, [this] { dirshow(scope_); });
    QObject::connect(c.Notes, &QPushButton::clicked, context, [this] { viewing_.Notes_Click(); });
    QObject::connect(c.Quit, &QPushButton::clicked, context, [this] { exit_.Quit_Click(); });
}
