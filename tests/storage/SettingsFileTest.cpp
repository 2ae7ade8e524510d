/*
 * Tests the six-line settings file: saving the port, default path, Rate, history folder and the
 * first slot's path and name, and reading them back into a fresh state. Saving is checked byte for
 * byte for several states, including how numbers are padded and how DefaultPath is rewritten.
 * Reading is checked for the leading-number rule, whole text lines, missing lines and ports or
 * Rates out of range. Each case also checks that the error context is cleared or names the file or
 * line, and that the settings file is closed afterwards without closing files a running mode holds
 * open.
 */
#include "FakeFileAccess.h"
#include "RaisedError.h"
#include "core/ErrorNote.h"
#include "core/Velkor1.h"
#include "storage/SettingsFile.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

const QString SettingsName = QStringLiteral("VelkorSettings.txt");

class SettingsFileTest : public ::testing::Test {
protected:
    Velkor1 state;
    ErrorNote errorNote{state};
    FakeFileAccess files;
    QString historyBox;
    SettingsFile settings{state, state, state, errorNote, files, [this] { return historyBox; }};
};

// One saved state, the exact bytes it must write, and the DefaultPath expected afterwards.
struct SavedCase {
    const char* label;
    int port;
    QString defaultPath;
    qint64 rate;
    QString historyBox;
    QString slotPath;
    QString slotName;
    QString writtenPath; // DefaultPath as written and as left in memory
    QByteArray bytes;
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const SavedCase& c, std::ostream* os)
{
    *os << c.label;
}

class SettingsSaved : public SettingsFileTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SettingsSaved, WritesTheSixLinesExactlyAndReadsThemBack)
{
    const SavedCase& c = GetParam();
    state.PortData = c.port;
    state.DefaultPath = c.defaultPath;
    state.Rate = c.rate;
    historyBox = c.historyBox;
    state.SlotPath[0] = c.slotPath;
    state.SlotName[0] = c.slotName;
    // A stale context that the save must clear.
    state.ErrorContext = QStringLiteral("left by the caller");

    settings.SaveDefaults();

    EXPECT_EQ(files.contents(SettingsName), c.bytes);
    // The cases show a DefaultPath given as a bare drive root kept as it is, while an empty text,
    // "E:" or "D:\TEXTS" is written and kept as "C:\".
    EXPECT_EQ(state.DefaultPath, c.writtenPath);
    EXPECT_EQ(state.ErrorContext, QString());
    EXPECT_EQ(files.openCount(), 0);

    Velkor1 readBack;
    readBack.LastFolder = QStringLiteral("C:\\");
    ErrorNote readBackNote{readBack};
    // A separate settings file over a fresh state reads what was just written; its history source
    // plays no part in reading.
    SettingsFile(readBack, readBack, readBack, readBackNote, files, [] { return QString(); }).ReadSettings();
    EXPECT_EQ(readBack.PortData, c.port);
    // The status and control registers follow the data port, one and two above it.
    EXPECT_EQ(readBack.PortStatus, c.port + 1);
    EXPECT_EQ(readBack.PortControl, c.port + 2);
    EXPECT_EQ(readBack.DefaultPath, c.writtenPath);
    EXPECT_EQ(readBack.Rate, c.rate);
    EXPECT_EQ(readBack.LastFolder, c.historyBox);
    EXPECT_EQ(readBack.SlotPath[0], c.slotPath);
    EXPECT_EQ(readBack.SlotName[0], c.slotName);
    EXPECT_EQ(files.openCount(), 0);
}

const char* const NoFile = "No File Selected Yet";

INSTANTIATE_TEST_SUITE_P(
    States, SettingsSaved,
    ::testing::Values(
        SavedCase{"FirstStartDefaults", 888, "", 4700, "", NoFile, NoFile, "C:\\",
                  " 888\r\nC:\\\r\n 4700 \r\n\r\nNo File Selected Yet\r\nNo File Selected Yet\r\n"},
        SavedCase{"Port278hOnDriveD", 632, "D:\\", 4700, "D:\\TEXTS", "D:\\TEXTS\\NEWS.TXT", "NEWS.TXT", "D:\\",
                  " 632\r\nD:\\\r\n 4700 \r\nD:\\TEXTS\r\nD:\\TEXTS\\NEWS.TXT\r\nNEWS.TXT\r\n"},
        SavedCase{"Port3BChWithAFolderAsDefaultPath", 956, "D:\\TEXTS", 123456, "C:\\MORSE  TEXTS ",
                  "C:\\MORSE  TEXTS \\A B.TXT", "A B.TXT", "C:\\",
                  " 956\r\nC:\\\r\n 123456 \r\nC:\\MORSE  TEXTS \r\nC:\\MORSE  TEXTS \\A B.TXT\r\nA B.TXT\r\n"},
        SavedCase{"TwoCharacterPath", 888, "E:", 1, "", NoFile, NoFile, "C:\\",
                  " 888\r\nC:\\\r\n 1 \r\n\r\nNo File Selected Yet\r\nNo File Selected Yet\r\n"},
        SavedCase{"NegativeNumbersCarryTheirSign", -5, "C:\\", -7, "", NoFile, NoFile, "C:\\",
                  "-5\r\nC:\\\r\n-7 \r\n\r\nNo File Selected Yet\r\nNo File Selected Yet\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsFileTest, ReadingTakesTheNumberRuleAndKeepsTextLinesWhole)
{
    files.files[SettingsName] = "  888 junk\r\n  D:\\ \r\nabc\r\n   \r\n x \r\n\r\n";

    settings.ReadSettings();

    EXPECT_EQ(state.PortData, 888);
    EXPECT_EQ(state.PortStatus, 889);
    EXPECT_EQ(state.PortControl, 890);
    EXPECT_EQ(state.DefaultPath, QStringLiteral("  D:\\ "));
    EXPECT_EQ(state.Rate, 0);
    EXPECT_EQ(state.LastFolder, QStringLiteral("   "));
    EXPECT_EQ(state.SlotPath[0], QStringLiteral(" x "));
    EXPECT_EQ(state.SlotName[0], QString());
}

TEST_F(SettingsFileTest, APortTooLargeForTheRegistersIsErrorSix)
{
    // 3000000000 does not fit the port, so reading raises Overflow.
    files.files[SettingsName] = " 3000000000\r\nC:\\\r\n 4700 \r\n\r\nx\r\nx\r\n";
    EXPECT_EQ(raisedErrorNumber([&] { settings.ReadSettings(); }), ErrorNumber::Overflow);
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(SettingsFileTest, FewerThanSixLinesIsInputPastEnd)
{
    const QStringList lines = {" 632", "C:\\", " 4700 ", "C:\\TEXTS", "C:\\TEXTS\\A.TXT"};
    for (int count = 0; count <= lines.size(); ++count) {
        QByteArray bytes;
        for (int line = 0; line < count; ++line)
            bytes += lines[line].toLatin1() + "\r\n";
        files.files[SettingsName] = bytes;
        EXPECT_EQ(raisedErrorNumber([&] { settings.ReadSettings(); }), ErrorNumber::InputPastEnd) << count << " lines";
        EXPECT_EQ(state.ErrorContext,
                  QStringLiteral("Unknown error: line %1 of VelkorSettings.txt is missing: the file needs 6 lines")
                      .arg(count + 1));
        EXPECT_EQ(files.openCount(), 0);
    }
}

struct BoundCase {
    const char* name;
    const char* port;
    const char* rate;
    int errorNumber; // 0: read
    QString context;
};

void PrintTo(const BoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsBounds : public SettingsFileTest, public ::testing::WithParamInterface<BoundCase> {};

// A port beyond 16 bits is never wrapped onto another port, and no Rate a machine could not
// measure reaches the keyer, whose products of it could then overflow. A negative Rate is
// read, and the keyer keys nothing from the units it gives.
TEST_P(SettingsBounds, APortOrRateOutOfRangeIsErrorSixNamingItsLine)
{
    const BoundCase& c = GetParam();
    files.files[SettingsName] =
        QByteArray(c.port) + "\r\nC:\\\r\n" + c.rate + "\r\nC:\\\r\nC:\\A.TXT\r\nA.TXT\r\n";

    EXPECT_EQ(raisedErrorNumber([&] { settings.ReadSettings(); }), c.errorNumber);

    EXPECT_EQ(state.ErrorContext, c.context);
    // Only a case that reads successfully checks the values, parsed here from the same trimmed
    // text.
    if (c.errorNumber == 0) {
        EXPECT_EQ(state.PortData, QByteArray(c.port).trimmed().toInt());
        EXPECT_EQ(state.Rate, QByteArray(c.rate).trimmed().toLongLong());
    }
    EXPECT_EQ(files.openCount(), 0);
}

const QString PortOutOfRange =
    QStringLiteral("Unknown error: line 1 of VelkorSettings.txt holds a port address beyond 16 bits");
const QString RateOutOfRange =
    QStringLiteral("Unknown error: line 3 of VelkorSettings.txt holds a Rate no machine could measure "
                                 "(beyond 1000000000)");

// 65533 is the highest port because its control register, two above it, is 65535; 65534 would put
// the control register at 65536. Ports read down to -32768 and Rates down to -1000000000 and up to
// 1000000000, and one past any of these bounds is rejected.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsBounds,
    ::testing::Values(BoundCase{"HighestPortAndRate", " 65533", " 1000000000 ", 0, QString()},
                      BoundCase{"LowestPortAndRate", "-32768", "-1000000000 ", 0, QString()},
                      BoundCase{"NoRateYet", " 888", " 0 ", 0, QString()},
                      BoundCase{"PortOver16Bits", " 70000", " 4700 ", ErrorNumber::Overflow, PortOutOfRange},
                      BoundCase{"PortWhoseControlRegisterIsOver16Bits", " 65534", " 4700 ", ErrorNumber::Overflow,
                                PortOutOfRange},
                      BoundCase{"NegativePortBeyond16Bits", "-32769", " 4700 ", ErrorNumber::Overflow, PortOutOfRange},
                      BoundCase{"PortPast64Bits", " 99999999999999999999", " 4700 ", ErrorNumber::Overflow,
                                PortOutOfRange},
                      BoundCase{"RateOfOneMore", " 888", " 1000000001 ", ErrorNumber::Overflow, RateOutOfRange},
                      BoundCase{"RateThatFroze", " 888", " 100000000000 ", ErrorNumber::Overflow, RateOutOfRange},
                      BoundCase{"RateWhoseUnitsOverflowed", " 888", " 999999999999999999 ", ErrorNumber::Overflow,
                                RateOutOfRange},
                      BoundCase{"NegativeRateBeyondTheBound", " 888", "-1000000001 ", ErrorNumber::Overflow,
                                RateOutOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFileAndNamesIt)
{
    const QByteArray old = " 632\r\nD:\\\r\n 5100 \r\nD:\\\r\nD:\\A.TXT\r\nA.TXT\r\n";
    files.files[SettingsName] = old;
    state.PortData = 956;
    state.DefaultPath = QStringLiteral("D:\\");
    state.Rate = 4700;
    // Every write fails, so the save raises DiskFull before anything replaces the file.
    files.failWrites = true;

    EXPECT_EQ(raisedErrorNumber([&] { settings.SaveDefaults(); }), ErrorNumber::DiskFull);

    EXPECT_EQ(files.contents(SettingsName), old);
    EXPECT_EQ(state.ErrorContext, SettingsName);
    // The state in memory keeps the values the test set.
    EXPECT_EQ(state.PortData, 956);
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(SettingsFileTest, AFileThatCannotBeCreatedIsNamed)
{
    // The open itself fails once with PermissionDenied, so no file is made.
    files.failOpen(SettingsName, ErrorNumber::PermissionDenied);
    EXPECT_EQ(raisedErrorNumber([&] { settings.SaveDefaults(); }), ErrorNumber::PermissionDenied);
    EXPECT_EQ(state.ErrorContext, SettingsName);
    EXPECT_FALSE(files.exists(SettingsName));
}

TEST_F(SettingsFileTest, ReplacesTheFileUnderItsStoredNameInAnyCase)
{
    // The file is stored under an upper-case name, and saving must write over that entry rather
    // than add a second one.
    files.files[QStringLiteral("VELKORSETTINGS.TXT")] = "old\r\n";
    state.PortData = 888;
    settings.SaveDefaults();
    ASSERT_EQ(files.files.size(), 1u);
    EXPECT_TRUE(files.contents(QStringLiteral("VELKORSETTINGS.TXT")).startsWith(" 888\r\n"));
}

TEST_F(SettingsFileTest, SavingWhileAModeRunsLeavesItsFilesOpen)
{
    files.files[QStringLiteral("Sending.txt")] = "CQ CQ\r\nDE G3\r\n";
    // A reader part way through a file and a file created for writing stand for what a running
    // mode holds open.
    const auto sending = files.openForReading(QStringLiteral("Sending.txt"));
    const auto recording = files.createForWriting(QStringLiteral("Velkor251203090507.txt"));
    EXPECT_EQ(sending->readLine(), QStringLiteral("CQ CQ"));

    settings.SaveDefaults();

    // Both stay open and usable, because the save closed only its own file.
    EXPECT_EQ(files.openCount(), 2);
    EXPECT_EQ(sending->readLine(), QStringLiteral("DE G3"));
    recording->write(QStringLiteral("PARIS "));
    EXPECT_EQ(files.contents(QStringLiteral("Velkor251203090507.txt")), QByteArray("PARIS "));
}

} // namespace
