/*
 * Drives starts that stop part way through loading. stoppedStart seeds the fake files with the
 * user's scales, settings and history plus one faulty file. It then starts, checks the error
 * report's number and context, and dismisses the report. The parameterised tests check two things
 * after such a stop. Timed keying is refused with a mend notice while the hand key still works.
 * Saving a file the start never read is refused and leaves the whole file map unchanged. Further
 * tests cover saving a file read before the stop, a real unwritable folder on disk, and the
 * largest loadable Rate keying PARIS in clock time.
 */
#include "KeptFileNames.h"
#include "KeyedMorse.h"
#include "TestSystem.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/runtime/RunTimeError.h"
#include "selection/TextFileSelection.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"
#include "widgets/SelectionControls.h"
#include "windows/SelectionWindow.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// The user's files: port 278h, a Rate of 5100 and a chosen file, a history of two folders.
const QByteArray UserScales = ".ticks  5 \r\n.rates 10\r\n";
// Six CRLF lines: the FiveLineSettings case drops the last one, so that reading runs past the end.
const QByteArray UserSettings = " 632\r\nC:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\MORSE.TXT\r\nMorse.txt\r\n";
const QByteArray UserHistory = "C:\\TEXTS\r\nC:\\AUDIO\r\n";

// errorNumber is expected in Label3 and context in Label7; context and fileToMend are also quoted
// in the later notices.
struct FaultCase {
    const char* name;
    QString file;
    QByteArray bytes;
    int errorNumber;
    QString context;
    QString fileToMend;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

ErrorControls& errorWindow(TestSystem& t)
{
    return t.system.errorWindow().controls();
}

// A start on the user's files with one of them faulty; the error window's OK has been clicked.
std::unique_ptr<TestSystem> stoppedStart(const FaultCase& c)
{
    // DeferredStart lets the files be seeded before start runs.
    auto t = std::make_unique<TestSystem>(DeferredStart{});
    t->files.files[ScalesName] = UserScales;
    t->files.files[SettingsName] = UserSettings;
    t->files.files[HistoryName] = UserHistory;
    // Seeded last, so the faulty bytes replace the user's file of the same name, for example
    // SettingsName in the settings cases.
    t->files.files[c.file] = c.bytes;
    // start still returns true: the stop is reported in the error window and the program goes on
    // running.
    EXPECT_TRUE(t->start());
    EXPECT_TRUE(t->system.errorWindow().isVisible());
    EXPECT_EQ(errorWindow(*t).Label3->text(), QStringLiteral("Error number %1").arg(c.errorNumber));
    EXPECT_EQ(errorWindow(*t).Label7->text(), c.context) << "the report names the file and the line";
    // Exit is the error window's OK; after it the main window must be shown.
    errorWindow(*t).Exit->click();
    EXPECT_TRUE(t->system.mainWindow().isVisible());
    return t;
}

class StoppedStart : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoppedStart, KeysNothingAndSaysWhichFileToMend)
{
    const FaultCase& c = GetParam();
    auto t = stoppedStart(c);
    // These baselines make the checks count only what the Paris click did.
    const std::size_t writesBefore = t->port.writes().size();
    const int beepsBefore = t->desktop.beeps;

    t->controls().Paris->click();

    EXPECT_EQ(t->port.writes().size(), writesBefore) << "no key change";
    EXPECT_EQ(t->state().Mode, Modes::Idle);
    EXPECT_EQ(t->desktop.beeps, beepsBefore + 1);
    ASSERT_EQ(t->desktop.boxes.size(), 1u);
    // For example, the OneLineScales case ends with "Mend VelkorScales.txt, then start Velkor
    // again".
    EXPECT_EQ(t->desktop.boxes[0].text,
              QStringLiteral("Velkor cannot key: the timing is not set.\r\rLoading stopped at: ") + c.context
                  + QStringLiteral(".\r\rMend ") + c.fileToMend + QStringLiteral(", then start Velkor again"));

    // The Morse key keys by hand, so it starts; the buttons it dims keep their colours.
    t->controls().MorseKey->click();
    // While the hand key runs, Paris is dimmed to ButtonFace and StopIt is yellow; Stop gives
    // Paris its green back.
    EXPECT_EQ(t->state().Mode, Modes::KeyboardKey);
    EXPECT_EQ(t->controls().Paris->backColour(), Colours::ButtonFace);
    EXPECT_EQ(t->controls().StopIt->backColour(), Colours::Yellow);
    t->controls().StopIt->click();
    EXPECT_EQ(t->controls().Paris->backColour(), Colours::Green);
}

TEST_P(StoppedStart, KeepsEveryFileItDidNotReadAndSaysWhy)
{
    const FaultCase& c = GetParam();
    auto t = stoppedStart(c);
    // A copy of the whole fake file map, taken after the start, so that any write made by a save
    // shows up.
    const auto filesBefore = t->files.files;
    SelectionControls& selection = t->system.selection().window().controls();

    // Text File Directory, then EXIT: the history and the settings would be saved.
    t->controls().VelkorDirectory[0]->click();
    // Quit is the selection window's EXIT.
    selection.Quit->click();
    EXPECT_EQ(t->files.files, filesBefore);
    EXPECT_TRUE(t->system.errorWindow().isVisible());
    // The refusal is reported as error 58 with the kept file named, and Label1 repeats where
    // loading stopped.
    EXPECT_EQ(errorWindow(*t).Label3->text(), QStringLiteral("Error number 58"));
    EXPECT_EQ(errorWindow(*t).Label2->text(), QStringLiteral("File already exists"));
    EXPECT_EQ(errorWindow(*t).Label7->text(),
              HistoryName + QStringLiteral(" not saved: loading stopped before reading it, so it is kept as it is"));
    EXPECT_EQ(errorWindow(*t).Label1->text(), QStringLiteral("Loading stopped at: ") + c.context
                                                  + QStringLiteral(". Mend ") + c.fileToMend
                                                  + QStringLiteral(", then start Velkor again"));
    errorWindow(*t).Exit->click();

    // The port button 278h saves the settings.
    t->controls().Option1[1]->click();
    // The settings save is refused too: the files are unchanged and no handle is left open.
    EXPECT_EQ(t->files.files, filesBefore);
    EXPECT_EQ(errorWindow(*t).Label7->text(),
              SettingsName + QStringLiteral(" not saved: loading stopped before reading it, so it is kept as it is"));
    EXPECT_EQ(t->files.openCount(), 0);
}

// Each case fails a different check: a blank code line, scales with one of two lines, settings
// with five of six, a Rate above 1000000000, and port 70000, which is above 65535.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoppedStart,
    ::testing::Values(
        FaultCase{"BlankCodeLine", CodeName, "* codes\r\nE\t0\t1\t0\r\n\r\nT\t1\t1\t1\r\n",
                  ErrorNumber::InvalidProcedureCall, QStringLiteral("Unknown error: line 3 of VelkorCode.txt is empty"),
                  CodeName},
        FaultCase{"OneLineScales", ScalesName, ".ticks\r\n", ErrorNumber::InputPastEnd,
                  QStringLiteral("Unknown error: line 2 of VelkorScales.txt is missing: the file needs 2 lines"),
                  ScalesName},
        FaultCase{"FiveLineSettings", SettingsName, " 632\r\nC:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\MORSE.TXT\r\n",
                  ErrorNumber::InputPastEnd,
                  QStringLiteral("Unknown error: line 6 of VelkorSettings.txt is missing: the file needs 6 lines"),
                  SettingsName},
        FaultCase{"RateNoMachineCouldMeasure", SettingsName,
                  " 632\r\nC:\\\r\n 100000000000 \r\nC:\\TEXTS\r\nC:\\TEXTS\\MORSE.TXT\r\nMorse.txt\r\n",
                  ErrorNumber::Overflow,
                  QStringLiteral("Unknown error: line 3 of VelkorSettings.txt holds a Rate no machine could measure "
                                 "(beyond 1000000000)"),
                  SettingsName},
        FaultCase{"PortOver16Bits", SettingsName,
                  " 70000\r\nC:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\MORSE.TXT\r\nMorse.txt\r\n",
                  ErrorNumber::Overflow,
                  QStringLiteral("Unknown error: line 1 of VelkorSettings.txt holds a port address beyond 16 bits"),
                  SettingsName}),
    [](const auto& info) { return std::string(info.param.name); });

// The scales were read before the code file stopped the start: they are the user's, and
// saving them is allowed; the files never read are kept.
TEST(StoppedStart, SavesAFileItReadBeforeItStopped)
{
    auto t = stoppedStart(FaultCase{"BlankCodeLine", CodeName, "* codes\r\n\r\n", ErrorNumber::InvalidProcedureCall,
                                    QStringLiteral("Unknown error: line 2 of VelkorCode.txt is empty"), CodeName});

    t->controls().EditScales->click();
    t->controls().SaveScales->click();

    // Saving writes back the scales as loaded, so the file equals UserScales byte for byte.
    EXPECT_EQ(t->files.contents(ScalesName), UserScales);
    ASSERT_EQ(t->desktop.boxes.size(), 1u);
    EXPECT_EQ(t->desktop.boxes[0].text, QStringLiteral("Scales saved OK"));
}

// A first start in a folder that cannot be written: the first file that cannot be created
// stops the start, and that is what the user is shown, with the folder.
TEST(UnwritableFolder, StopsAtTheFirstFileItCannotCreateAndNamesTheFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir folder(temporary.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKOR_DATA_DIR "/VelkorCode.txt"), folder.filePath(CodeName)));
    // Owner read and execute only: no file can be created in the folder.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray nativeFolder = QFile::encodeName(temporary.path());
    const DriveMap drives(nativeFolder, nativeFolder, {});
    DiskFileAccess files(nativeFolder, drives);
    VirtualPort port(std::make_unique<SpaceInput>());
    FakeClock clock;
    FakeDesktop desktop;
    DiskFolderAccess folders(drives);
    NormalPriority keyingPriority;
    VelkorSystem system(Platform{port, clock, desktop, files, folders, keyingPriority, KeyingPlace::CallersThread},
                        [] {});

    EXPECT_TRUE(system.start());

    ErrorControls& window = system.errorWindow().controls();
    EXPECT_EQ(desktop.beeps, 1) << "one report";
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number 70"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Permission denied"));
    // The context names the first file it could not create and the folder in native separators.
    EXPECT_EQ(window.Label7->text(),
              QStringLiteral("Cannot create VelkorScales.txt in ") + QDir::toNativeSeparators(folder.absolutePath()));
    // Only the copied code file is there: nothing was created.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{CodeName});
    // Write permission is restored so that QTemporaryDir can remove the folder.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The largest Rate the settings may hold loads, and keys PARIS at slider x 5 ms a unit on
// the clock: the counts stand for time, so no Rate holds the key down or the window frozen.
TEST(LargestRate, KeysParisInTimeAndStopsOnStop)
{
    TestSystem t(DeferredStart{});
    t.files.files[ScalesName] = UserScales;
    // Rate 1000000000 is the bound that RateNoMachineCouldMeasure shows is still accepted.
    t.files.files[SettingsName] =
        " 888\r\nC:\\\r\n 1000000000 \r\nC:\\\r\nNo File Selected Yet\r\nNo File Selected Yet\r\n";
    t.files.files[HistoryName] = UserHistory;
    // The table holds just the letters of PARIS, each with its dot-dash pattern.
    t.files.files[CodeName] = "* codes\r\nI\t00\t2\t0\r\nA\t01\t2\t1\r\nS\t000\t3\t0\r\nR\t010\t3\t2\r\n"
                                   "P\t0110\t4\t6\r\n";
    ASSERT_TRUE(t.start());
    ASSERT_FALSE(t.system.errorWindow().isVisible());
    const std::size_t first = t.port.writes().size();

    t.controls().Paris->click();
    // A single call of the timer handler is enough here: the whole of PARIS and a word space are
    // on the port afterwards.
    t.system.timerDispatch().Timer1_Timer();

    // 12 x 5 ms is a 60 ms unit, that is, 60,000,000 ns.
    constexpr std::int64_t Unit = 12 * 5'000'000; // slider 12
    // The trailing "_" is the word space after the word.
    EXPECT_EQ(keyedMorse(t.port.writes(), Unit, first), ".--. .- .-. .. ... _");
    EXPECT_EQ(t.port.writes().back().value, 0) << "the key is up";
    t.controls().StopIt->click();
    EXPECT_EQ(t.state().Mode, Modes::Idle);
}

} // namespace
