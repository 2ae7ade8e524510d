/*
 * Tests the program's start-up on a test system seeded with the scales, settings and history files
 * a later run finds. The first suite checks the two outcomes of a start. With the code file
 * present the main window shows. Without it start() returns false and no window shows. The second
 * suite spoils or removes one file per case: a file too short, an empty code line, or a missing
 * file that cannot be created. Each case must open the error window with its context and error
 * number, beep once and leave no file open. The main window must stay hidden until the error
 * window's Exit is clicked.
 */
#include "KeptFileNames.h"
#include "TestSystem.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourLabel.h"
#include "widgets/ErrorControls.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The files of a later run: port 278h, drive D:, a rate, a last folder and a chosen file.
const QByteArray SeededSettings = " 632\r\nD:\\\r\n 5100 \r\nC:\\TEXTS\r\nC:\\TEXTS\\A.TXT\r\nA.TXT\r\n";

// A system that has not started yet, on the files a later run finds.
std::unique_ptr<TestSystem> laterRun()
{
    // With DeferredStart the system reads nothing until the test calls start(), so the files
    // written below are the ones the start-up finds.
    auto t = std::make_unique<TestSystem>(DeferredStart{});
    // No code file is written here; the Fatal case's erase of CodeName is what separates the two
    // start outcomes, so the test system must already hold one.
    t->files.files[ScalesName] = ".ticks  5 \r\n.rates 10\r\n";
    t->files.files[SettingsName] = SeededSettings;
    t->files.files[HistoryName] = "C:\\TEXTS\r\nC:\\AUDIO\r\n";
    return t;
}

// Gives the error window's controls so tests can read its Label3 and Label7 texts and click its
// Exit button.
ErrorControls& errorWindow(TestSystem& t)
{
    return t.system.errorWindow().controls();
}

// codeFile false removes the code file before the start; continues is what start() must return;
// mainWindowShown is the expected visibility afterwards.
struct StartCase {
    const char* name;
    bool codeFile;
    bool continues;
    bool mainWindowShown;
};

class StartWindows : public ::testing::TestWithParam<StartCase> {};

// A loaded start shows the main window; a fatal one ends the program without a window.
TEST_P(StartWindows, TheProgramGoesOnWithTheMainWindowOnlyWhenLoaded)
{
    const StartCase& c = GetParam();
    auto t = laterRun();
    if (!c.codeFile)
        t->files.files.erase(CodeName);

    EXPECT_EQ(t->start(), c.continues);

    EXPECT_EQ(t->system.mainWindow().isVisible(), c.mainWindowShown);
    EXPECT_FALSE(t->system.errorWindow().isVisible());
    // Any rewrite of the settings file during start-up would show here as a byte difference from
    // SeededSettings.
    EXPECT_EQ(t->files.contents(SettingsName), SeededSettings)
        << "the start-up's own choice of port button runs no handler";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StartWindows,
                         ::testing::Values(StartCase{"Loaded", true, true, true},
                                           StartCase{"Fatal", false, false, false}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// context is the text expected in Label7, errorNumber goes into the "Error number %1" text of
// Label3, and reports is the expected number of beeps.
struct LoadFailureCase {
    const char* name;
    QString file;
    const char* bytes; // null: the file is missing
    bool writesFail;
    int errorNumber;
    QString context;
    int reports;
};

// Without this gtest would print each parameter as raw bytes in failure messages and test names;
// the case name is enough.
void PrintTo(const LoadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadFailure : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(LoadFailure, ShowsTheErrorWindowAndKeepsTheMainWindowHiddenUntilItsOk)
{
    const LoadFailureCase& c = GetParam();
    auto t = laterRun();
    if (c.bytes)
        t->files.files[c.file] = c.bytes;
    else
        t->files.files.erase(c.file);
    // Making writes fail is what stops a missing file from being created, which gives the DiskFull
    // cases.
    t->files.failWrites = c.writesFail;

    // Even after a load failure start() reports that the program goes on; it now waits on the
    // error window.
    EXPECT_TRUE(t->start());

    EXPECT_TRUE(t->system.errorWindow().isVisible());
    EXPECT_FALSE(t->system.mainWindow().isVisible());
    EXPECT_EQ(errorWindow(*t).Label7->text(), c.context);
    EXPECT_EQ(errorWindow(*t).Label3->text(), QStringLiteral("Error number %1").arg(c.errorNumber));
    EXPECT_EQ(t->desktop.beeps, c.reports) << "one report: what stopped the start";
    // A start stopped part-way through a file must still have closed every file it opened.
    EXPECT_EQ(t->files.openCount(), 0);

    // Only after Exit on the error window does the main window appear, with the error window gone.
    errorWindow(*t).Exit->click();
    EXPECT_TRUE(t->system.mainWindow().isVisible());
    EXPECT_FALSE(t->system.errorWindow().isVisible());
}

// A missing file that cannot be created stops the start-up at once, naming the folder.
QString cannotCreate(const QString& name)
{
    // The folder is the current directory in native form, so on Windows its separators are
    // backslashes, e.g. "Cannot create VelkorScales.txt in C:\run".
    return QStringLiteral("Cannot create %1 in %2").arg(name, QDir::toNativeSeparators(QDir::currentPath()));
}

// The settings file needs six lines and gets five, and the scales file needs two and gets one;
// both end in InputPastEnd naming the first missing line. The code file's third line is empty,
// which gives InvalidProcedureCall.
INSTANTIATE_TEST_SUITE_P(
    WhileLoading, LoadFailure,
    ::testing::Values(
        LoadFailureCase{"SettingsOfFiveLines", SettingsName,
                        " 888\r\nC:\\\r\n 4700 \r\nC:\\\r\nNo File Selected Yet\r\n", false,
                        ErrorNumber::InputPastEnd,
                        QStringLiteral("Unknown error: line 6 of VelkorSettings.txt is missing: the file needs 6 lines"),
                        1},
        LoadFailureCase{"ScalesOfOneLine", ScalesName, ".ticks\r\n", false, ErrorNumber::InputPastEnd,
                        QStringLiteral("Unknown error: line 2 of VelkorScales.txt is missing: the file needs 2 lines"),
                        1},
        LoadFailureCase{"CodeFileWithAnEmptyLine", CodeName, "* codes\r\nE\t0\t1\t0\r\n\r\nT\t1\t1\t1\r\n", false,
                        ErrorNumber::InvalidProcedureCall,
                        QStringLiteral("Unknown error: line 3 of VelkorCode.txt is empty"), 1},
        LoadFailureCase{"UnwritableMissingScales", ScalesName, nullptr, true, ErrorNumber::DiskFull,
                        cannotCreate(ScalesName), 1},
        LoadFailureCase{"UnwritableMissingSettings", SettingsName, nullptr, true, ErrorNumber::DiskFull,
                        cannotCreate(SettingsName), 1},
        LoadFailureCase{"UnwritableMissingHistory", HistoryName, nullptr, true, ErrorNumber::DiskFull,
                        cannotCreate(HistoryName), 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
