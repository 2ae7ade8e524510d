/*
 * Tests the program's start-up on a StartupRig, a CoreRig extended with the error window, the
 * scale, settings and first-run files, and the text file selection. Its members are built in
 * declaration order, so each part exists before Startup takes it. Each test edits the rig's
 * in-memory files, calls start(), and checks the Outcome. Fatal comes before any window, for a
 * missing code file or port library. Loaded means the files were read or recreated. Failed comes
 * with a StartupRecord that tells where the start stopped and which kept files later saves may
 * replace. A first run is simulated by removing the marker and making the fake clock advance on
 * every read.
 */
#include "CoreRig.h"
#include "core/StartupRecord.h"
#include "errors/ErrorReporter.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/port/wrappers/FailingPort.h"
#include "platform/runtime/RunTimeError.h"
#include "selection/TextFileSelection.h"
#include "startup/Startup.h"
#include "storage/FirstRunMarker.h"
#include "storage/ScaleFile.h"
#include "storage/SettingsFile.h"
#include "widgets/Colour.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "widgets/HistoryBox.h"
#include "widgets/ScaleBox.h"
#include "widgets/SelectionControls.h"
#include "windows/ErrorWindow.h"
#include "windows/SelectionWindow.h"

#include <QFile>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names the start-up looks up in the rig's files; the tests erase or replace the entries under
// them.
const QString CodeName = QStringLiteral("VelkorCode.txt");
const QString ScalesName = QStringLiteral("VelkorScales.txt");
const QString SettingsName = QStringLiteral("VelkorSettings.txt");
const QString HistoryName = QStringLiteral("VelkorHistory.txt");
const QString MarkerName = QStringLiteral("ClearVelkor.txt");

// The start-up on the core rig, with the parts it works with built as the program builds
// them: the error window and its reporter, the scale, settings and first-run files, and the
// text file selection, which makes its own window and browses C: and D: in an empty folder.
// The files hold a code file and the first-run marker; nothing has started yet.
class StartupRig : public CoreRig {
public:
    // A port given here takes the rig's port's place in the start-up; the keyer keeps the
    // rig's port, which a start-up that fails on its port never reaches.
    explicit StartupRig(std::unique_ptr<PortIo> port = nullptr) : portInstead(std::move(port))
    {
        // A comment line and one code row, enough for the code file check to pass; an empty third
        // line instead stops the start.
        files.files[CodeName] = "* codes for tests\r\nE\t0\t1\t0\r\n";
        // Not a first run: that would calibrate against the clock.
        files.files[MarkerName] = "Velkor first loaded 12-25-2003 09:05:07\r\n";
    }

    // Velkor_Load runs the whole start-up once; every test checks its Outcome first.
    Startup::Outcome start() { return startup.Velkor_Load(); }

    // The drives the selection window browses: C: and D: both in an empty temporary folder.
    QTemporaryDir driveRoot;
    // Both C: and D: map to the temporary folder's path in the file system's encoding, so browsing
    // finds a real but empty folder.
    DiskFolderAccess folders{DriveMap(QFile::encodeName(driveRoot.path()), QFile::encodeName(driveRoot.path()), {})};
    ErrorWindow errorWindow;
    ErrorReporter errorReporter{errorNote, state, errorWindow.controls(), controls, desktop};
    // The lambda reads selection only when a save calls it, which is why settingsFile can be
    // declared before selection.
    SettingsFile settingsFile{state, state, state, errorNote, files, [this] { return selection.historyBoxText(); }};
    ScaleFile scaleFile{errorNote, controls, files};
    FirstRunMarker firstRunMarker{errorNote, files, clock};
    // Saving the defaults goes back through settingsFile, declared above, so the two parts reach
    // each other only through these callbacks.
    TextFileSelection selection{state,   errorNote, state, controls,      files,
                                folders, desktop,   guard, errorReporter, [this] { settingsFile.SaveDefaults(); }};
    // Must be declared before startup, whose initialiser reads it to choose between the
    // replacement port and the rig's own port.
    std::unique_ptr<PortIo> portInstead;
    StartupRecord record;
    // StartupParts takes state in each of its state roles; portInstead, when set, replaces the
    // rig's port only here.
    Startup startup{controls, StartupParts{state, state, state, state, state, state, state, errorNote,
                                           portInstead ? *portInstead : port, desktop, files, timing, errorReporter,
                                           scaleFile, settingsFile, firstRunMarker, selection, record}};
};

// The files of a later run: port 278h, drive D:, a rate, a last folder and a chosen file.
const QByteArray SeededScales = ".ticks  5 \r\n.rates 10\r\n";
const QByteArray SeededSettings = " 632\r\nD:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n";
const QByteArray SeededHistory = "C:\\TEXTS\r\nC:\\AUDIO\r\n";

// What a missing settings file is recreated with: port 888, drive C:, rate 4700, no last folder
// and no file chosen.
const QByteArray DefaultSettings = " 888\r\nC:\\\r\n 4700 \r\n\r\nNo File Selected Yet\r\nNo File Selected Yet\r\n";
const QByteArray FirstHistory = "C:\\\r\n";

// The scale file a fresh main window would write: each box's text in Latin-1, after a point and
// ending in CRLF.
QByteArray initialScales()
{
    MainWindow fresh;
    return "." + fresh.controls().Text2->text().toLatin1() + "\r\n." + fresh.controls().Text3->text().toLatin1()
        + "\r\n";
}

// A start-up that has not run yet, on the files a later run finds.
std::unique_ptr<StartupRig> laterRun(std::unique_ptr<PortIo> port = nullptr)
{
    // Only the scale, settings and history files are added; the code file and the marker come from
    // StartupRig's constructor.
    auto t = std::make_unique<StartupRig>(std::move(port));
    t->files.files[ScalesName] = SeededScales;
    t->files.files[SettingsName] = SeededSettings;
    t->files.files[HistoryName] = SeededHistory;
    return t;
}

HistoryBox& historyBox(StartupRig& t)
{
    return *t.selection.window().controls().Combo1;
}

ErrorControls& errorWindow(StartupRig& t)
{
    return t.errorWindow.controls();
}

// codeFile false erases the code file, portOpens false gives the start-up a port that fails with
// DeviceUnavailable, and context is the statement expected in the box's second paragraph.
struct FatalCase {
    const char* name;
    bool codeFile;
    bool portOpens;
    QString context;
};

// Lets gtest print the case by its name rather than by the struct's bytes.
void PrintTo(const FatalCase& c, std::ostream* os)
{
    *os << c.name;
}

class FatalStartup : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalStartup, SaysWhatFailedAndEndsWithoutAWindow)
{
    const FatalCase& c = GetParam();
    const RunTimeError unavailable = RunTimeError::withNumber(ErrorNumber::DeviceUnavailable);
    // A null port keeps the rig's own port, which opens.
    auto t = laterRun(c.portOpens ? nullptr : std::make_unique<FailingPort>(unavailable));
    if (!c.codeFile)
        t->files.files.erase(CodeName);
    // Copied before the start, so the test can show that nothing was written.
    const auto filesBefore = t->files.files;

    EXPECT_EQ(t->start(), Startup::Outcome::Fatal);

    ASSERT_EQ(t->desktop.boxes.size(), 1u);
    EXPECT_EQ(t->desktop.boxes[0].text,
              QStringLiteral("A non-recoverable error has occurred during program loading and involves the following "
                             "Velkor-generated statement:\r\r")
                  + c.context
                  + QStringLiteral("\r\rPlease check that all the Velkor files are in the same folder (directory) as "
                                   "the program you are now trying to run. The folder must be on the Hard Drive."
                                   "\r\rIf the data is corrupted re-copy the file of the same name from your original "
                                   "disk or FTP download."
                                   "\r\rIf you cannot resolve the problem please advise Ferrick of the details via the "
                                   "Orvane Editorial Office (not via the Quillnet)."
                                   "\r\rThe loading has been aborted and you will be returned to the previous screen."));
    // Splitting on the double CR gives six paragraphs: the opening, the context and four
    // paragraphs of advice.
    EXPECT_EQ(t->desktop.boxes[0].text.split(QStringLiteral("\r\r")).size(), 6);
    EXPECT_EQ(t->desktop.boxes[0].icon, MessageIcon::Critical);
    EXPECT_EQ(t->desktop.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(t->desktop.beeps, 1);
    EXPECT_FALSE(t->window.isVisible());
    EXPECT_FALSE(t->errorWindow.isVisible());
    EXPECT_FALSE(t->selection.window().isVisible());
    EXPECT_EQ(t->files.files, filesBefore) << "nothing is written";
    EXPECT_EQ(t->files.openCount(), 0);
}

// The third case fails both checks yet expects the code file's statement, so the code file is
// checked before the port.
INSTANTIATE_TEST_SUITE_P(
    BeforeAnyWindow, FatalStartup,
    ::testing::Values(
        FatalCase{"NoCodeFile", false, true,
                  QStringLiteral("File VelkorCode.txt cannot be found, or its data is corrupted")},
        FatalCase{"PortLibraryMissing", true, false, QStringLiteral("INPOUT32.DLL not found")},
        FatalCase{"TheCodeFileIsCheckedFirst", false, false,
                  QStringLiteral("File VelkorCode.txt cannot be found, or its data is corrupted")}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* name;
    QStringList missing;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissingFiles : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFiles, AreRecreatedAndLoadedWhileTheOthersStayUntouched)
{
    const QStringList& missing = GetParam().missing;
    auto t = laterRun();
    for (const QString& name : missing)
        t->files.files.erase(name);
    // For each kept file, the bytes a later run was seeded with and the bytes the start-up writes
    // when that file is missing.
    struct Versions {
        QByteArray seeded;
        QByteArray recreated;
    };
    const std::map<QString, Versions> versions = {{ScalesName, {SeededScales, initialScales()}},
                                                  {SettingsName, {SeededSettings, DefaultSettings}},
                                                  {HistoryName, {SeededHistory, FirstHistory}}};

    EXPECT_EQ(t->start(), Startup::Outcome::Loaded);

    // A missing file must hold its recreated default, and every other kept file its seeded bytes.
    for (const auto& [name, version] : versions)
        EXPECT_EQ(t->files.contents(name), missing.contains(name) ? version.recreated : version.seeded)
            << name.toStdString();
    const bool noSettings = missing.contains(SettingsName);
    const bool noHistory = missing.contains(HistoryName);
    // Without settings there is no last folder, so both the history box and slot 0's folder are
    // empty.
    const QString lastFolder = noSettings ? QString() : QStringLiteral("C:\\TEXTS");
    EXPECT_EQ(t->state.Rate, noSettings ? 4700 : 5100);
    EXPECT_EQ(t->state.PortData, noSettings ? 888 : 632);
    EXPECT_EQ(t->controls.Label9->text(),
              noSettings ? QStringLiteral("No File Selected Yet") : QStringLiteral("A.TXT"));
    EXPECT_EQ(historyBox(*t).text(), lastFolder);
    EXPECT_EQ(t->state.SlotFolder[0], lastFolder);
    // A read history is listed as C:\AUDIO then C:\TEXTS, the reverse of the seeded file's order.
    const QStringList loaded = noHistory ? QStringList{QStringLiteral("C:\\")}
                                         : QStringList{QStringLiteral("C:\\AUDIO"), QStringLiteral("C:\\TEXTS")};
    EXPECT_EQ(historyBox(*t).items(), loaded);
    EXPECT_EQ(t->state.HistoryCount, noHistory ? 1 : 2);
    // The boxes' text, rebuilt the way the scale file is written, must equal the file, whether
    // seeded or recreated.
    EXPECT_EQ("." + t->controls.Text2->text().toLatin1() + "\r\n." + t->controls.Text3->text().toLatin1() + "\r\n",
              t->files.contents(ScalesName))
        << "the boxes show what the scale file holds";
    EXPECT_FALSE(t->errorWindow.isVisible());
    EXPECT_EQ(t->desktop.beeps, 0);
    EXPECT_EQ(t->files.openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Recreated, MissingFiles,
    ::testing::Values(MissingCase{"Scales", {ScalesName}}, MissingCase{"Settings", {SettingsName}},
                      MissingCase{"History", {HistoryName}},
                      MissingCase{"AllThree", {ScalesName, SettingsName, HistoryName}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PortCase {
    int base;
    std::size_t selected;
};

class PortFromSettings : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortFromSettings, IsKeyedUpAndShownWithoutRewritingTheSettings)
{
    const PortCase& c = GetParam();
    auto t = laterRun();
    const QByteArray settings =
        " " + QByteArray::number(c.base) + "\r\nD:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n";
    t->files.files[SettingsName] = settings;

    EXPECT_EQ(t->start(), Startup::Outcome::Loaded);

    EXPECT_EQ(t->files.contents(SettingsName), settings) << "the program's own choices run no handlers";
    EXPECT_EQ(historyBox(*t).text(), QStringLiteral("C:\\TEXTS"));
    EXPECT_FALSE(t->selection.window().isVisible());
    EXPECT_TRUE(t->desktop.boxes.empty());
    EXPECT_EQ(t->state.PortData, c.base);
    // Status and control follow the data port: a base of 632 gives 633 and 634.
    EXPECT_EQ(t->state.PortStatus, c.base + 1);
    EXPECT_EQ(t->state.PortControl, c.base + 2);
    for (std::size_t index = 0; index < t->controls.Option1.size(); ++index)
        EXPECT_EQ(t->controls.Option1[index]->isChecked(), index == c.selected) << "Option1(" << index << ")";
    // Two writes only: the library probe at 888, then 0 to the base read from the settings, which
    // keys that port up.
    const std::deque<PortWrite>& writes = t->port.writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].address, 888) << "the library is tried on the default port first";
    EXPECT_EQ(writes[1].address, c.base);
    EXPECT_EQ(writes[1].value, 0);

    // A stop writes to the port last chosen, which must be the base from the settings.
    t->stopHandler.StopIt_Click();
    EXPECT_EQ(t->port.writes().back().address, c.base) << "the port read is the port used";
}

INSTANTIATE_TEST_SUITE_P(Bases, PortFromSettings,
                         ::testing::Values(PortCase{888, 0}, PortCase{632, 1}, PortCase{956, 2}, PortCase{1234, 0}),
                         [](const auto& info) { return std::to_string(info.param.base); });

// A first run on the files of a later run: only the marker is missing.
std::unique_ptr<StartupRig> firstRun()
{
    auto t = laterRun();
    t->files.files.erase(MarkerName);
    // Scales written without their marker character lose the first one when read.
    t->files.files[ScalesName] = "Xticks\r\nYrates\r\n";
    t->clock.setSeconds(10.0005);
    t->clock.advanceOnEveryRead(0.001); // 1000 reads a second: a Rate of 5
    // These become the date and time that the marker records.
    t->clock.dateText = QStringLiteral("01-02-2004");
    t->clock.timeText = QStringLiteral("23:59:08");
    return t;
}

TEST(FirstRun, MarksTheRunMeasuresTheRateAndResetsTheHistoryFileOnly)
{
    auto t = firstRun();

    EXPECT_EQ(t->start(), Startup::Outcome::Loaded);

    EXPECT_EQ(t->files.contents(MarkerName), QByteArray("Velkor first loaded 01-02-2004 23:59:08\r\n"));
    EXPECT_EQ(t->state.Rate, 5);
    EXPECT_EQ(t->controls.Label8->text(), QStringLiteral("Rate = 5"));
    EXPECT_EQ(t->state.ElementLength[0], 12 * 5) << "the final speed uses the measured rate";
    // The settings are rewritten with the measured rate 5 and the drive C:\, while the port and
    // the three file lines stay as seeded.
    EXPECT_EQ(t->files.contents(SettingsName),
              QByteArray(" 632\r\nC:\\\r\n 5 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n"));
    // Each scale line lost its first character when read and is written back with a point in its
    // place.
    EXPECT_EQ(t->files.contents(ScalesName), QByteArray(".ticks\r\n.rates\r\n"));
    EXPECT_EQ(t->files.contents(HistoryName), FirstHistory);
    EXPECT_EQ(historyBox(*t).items(), (QStringList{QStringLiteral("C:\\AUDIO"), QStringLiteral("C:\\TEXTS")}));
    EXPECT_EQ(t->state.HistoryCount, 2);
    EXPECT_EQ(historyBox(*t).text(), QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(t->state.SlotFolder[0], QStringLiteral("C:\\TEXTS"));
    EXPECT_EQ(t->desktop.beeps, 0);
    EXPECT_EQ(t->files.openCount(), 0);
}

TEST(FirstRun, OnADiskThatCannotBeWrittenReportsEachFileAndOpensTheMainWindow)
{
    auto t = firstRun();
    // Every write fails, so each of the four files a first run writes is reported, with one beep
    // each, while the start still ends Loaded.
    t->files.failWrites = true;
    const auto filesBefore = t->files.files;

    EXPECT_EQ(t->start(), Startup::Outcome::Loaded);

    EXPECT_TRUE(t->errorWindow.isVisible());
    EXPECT_EQ(t->desktop.beeps, 4) << "marker, settings, scales and history";
    EXPECT_EQ(errorWindow(*t).Label3->text(), QStringLiteral("Error number 61"));
    EXPECT_EQ(t->state.ElementLength[0], 12 * 5) << "the final settings were made";
    EXPECT_EQ(t->files.files, filesBefore);
    EXPECT_EQ(t->files.openCount(), 0);
}

// The files of a later run with some replaced; a null text removes the file, which the
// start-up then creates.
struct StopCase {
    // where and mend are the record's expected stop place and advice.
    const char* name;
    std::vector<std::pair<QString, const char*>> faults;
    QString where;
    QString mend;
    QStringList replaceable; // the kept files a save may still replace
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedStart : public ::testing::TestWithParam<StopCase> {};

// A start that stops part-way notes where, what to mend and which kept files it loaded, and
// has given the colours, so that no button it colours turns black.
TEST_P(StoppedStart, NotesWhereItStoppedAndWhichFilesItLoaded)
{
    const StopCase& c = GetParam();
    auto t = laterRun();
    for (const auto& [name, bytes] : c.faults) {
        if (bytes)
            t->files.files[name] = bytes;
        else
            t->files.files.erase(name);
    }
    // As before any start-up; the rig gives the colours an ordinary start leaves.
    t->state.ColourReady = t->state.ColourStop = t->state.ColourSelected = t->state.ColourDimmed = Colours::Black;

    // Failed comes only after the colours are given, so the four black colours set above must be
    // replaced.
    EXPECT_EQ(t->start(), Startup::Outcome::Failed);

    EXPECT_TRUE(t->record.stopped());
    EXPECT_EQ(t->record.whereStopped(), c.where);
    EXPECT_EQ(t->record.mend(), c.mend);
    for (const QString& name : {ScalesName, SettingsName, HistoryName})
        EXPECT_EQ(t->record.mayReplace(name), c.replaceable.contains(name)) << name.toStdString();
    EXPECT_EQ(t->state.ColourReady, Colours::Green);
    EXPECT_EQ(t->state.ColourStop, Colours::Yellow);
    EXPECT_EQ(t->state.ColourSelected, Colours::Cyan);
    EXPECT_EQ(t->state.ColourDimmed, Colours::ButtonFace);
}

// The third line is empty, which stops the start at the code file.
const char* const EmptyCodeLine = "* codes\r\nE\t0\t1\t0\r\n\r\n";
const QString MendCodeFile = QStringLiteral("Mend VelkorCode.txt, then start Velkor again");
const QString MendSettings = QStringLiteral("Mend VelkorSettings.txt, then start Velkor again");

// replaceable grows with what the start had kept before it stopped: a short scale file stops
// before any file, a bad code line stops after the scales, and a settings file created first may
// be replaced too.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoppedStart,
    ::testing::Values(
        StopCase{"OneLineScales",
                 {{ScalesName, ".ticks\r\n"}},
                 QStringLiteral("Unknown error: line 2 of VelkorScales.txt is missing: the file needs 2 lines"),
                 QStringLiteral("Mend VelkorScales.txt, then start Velkor again"),
                 {}},
        StopCase{"BlankCodeLine",
                 {{CodeName, EmptyCodeLine}},
                 QStringLiteral("Unknown error: line 3 of VelkorCode.txt is empty"),
                 MendCodeFile,
                 {ScalesName}},
        StopCase{"BlankCodeLineAfterCreatingTheSettings",
                 {{CodeName, EmptyCodeLine}, {SettingsName, nullptr}},
                 QStringLiteral("Unknown error: line 3 of VelkorCode.txt is empty"),
                 MendCodeFile,
                 {ScalesName, SettingsName}},
        StopCase{"RateOverTheBound",
                 {{SettingsName, " 632\r\nD:\\\r\n 1000000001 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n"}},
                 QStringLiteral("Unknown error: line 3 of VelkorSettings.txt holds a Rate no machine could measure "
                                 "(beyond 1000000000)"),
                 MendSettings,
                 {ScalesName}},
        StopCase{"FolderOfTheSettingsNotFound",
                 {{SettingsName, " 632\r\nC:\\NOWHERE\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n"}},
                 QStringLiteral("Cannot correctly access Velkor Directory (Drive C$) path  C:\\NOWHERE"),
                 MendSettings,
                 {ScalesName}}),
    [](const auto& info) { return std::string(info.param.name); });

// A full start stops nowhere, so every kept file may be replaced.
TEST(CompleteStart, NotesNoStopAndLetsEveryFileBeSaved)
{
    auto t = laterRun();

    EXPECT_EQ(t->start(), Startup::Outcome::Loaded);

    EXPECT_FALSE(t->record.stopped());
    for (const QString& name : {ScalesName, SettingsName, HistoryName})
        EXPECT_TRUE(t->record.mayReplace(name)) << name.toStdString();
}

// A kept file that is there but cannot be read is not taken for a missing one: the start-up
// stops naming it, and neither it nor any other kept file is written over.
TEST(UnreadableKeptFile, StopsTheStartAndIsNeverRecreated)
{
    for (const QString& name : {ScalesName, SettingsName, HistoryName, MarkerName}) {
        SCOPED_TRACE(name.toStdString());
        auto t = laterRun();
        // The file stays in files, but opening it fails with PermissionDenied; the start must not
        // treat it as missing and recreate it.
        t->files.failOpen(name, ErrorNumber::PermissionDenied);
        const auto filesBefore = t->files.files;

        EXPECT_EQ(t->start(), Startup::Outcome::Failed);

        EXPECT_EQ(t->files.files, filesBefore);
        EXPECT_EQ(errorWindow(*t).Label3->text(), QStringLiteral("Error number 70"));
        EXPECT_TRUE(errorWindow(*t).Label7->text().startsWith(QStringLiteral("Cannot read %1 in ").arg(name)))
            << errorWindow(*t).Label7->text().toStdString();
        EXPECT_TRUE(t->record.stopped());
        // The marker is left out of the mayReplace check, which covers only the scale, settings
        // and history files.
        if (name != MarkerName) {
            EXPECT_FALSE(t->record.mayReplace(name)) << "later saves keep it too";
        }
    }
}

} // namespace
