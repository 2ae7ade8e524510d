#include "windows/MainWindow.h"
#include "widgets/ScaleBox.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program runs under the sanitizers in CI and calibrates for up to two seconds.
constexpr int StartTimeoutMs = 60000;
// The start-up is over once the program has slept in its event loop this long.
constexpr qint64 QuietMs = 300;

const QStringList ShippedFiles = {QStringLiteral("VelkorCode.txt"), QStringLiteral("VelkorNotesDIR.TXT")};
const QStringList KeptFiles = {QStringLiteral("VelkorScales.txt"), QStringLiteral("VelkorSettings.txt"),
                               QStringLiteral("VelkorHistory.txt"), QStringLiteral("ClearVelkor.txt")};
// Port 378h, drive C:, the measured rate, an empty history box, no file chosen.
const QRegularExpression SavedSettings(QStringLiteral(
    "\\A 888\\r\\nC:\\\\\\r\\n (\\d+) \\r\\n\\r\\nNo File Selected Yet\\r\\nNo File Selected Yet\\r\\n\\z"));
const QRegularExpression FirstRunMarker(
    QStringLiteral("\\AVelkor first loaded (\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d)\\r\\n\\z"));

QByteArray contents(const QDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the first run has saved the rate it measured: the settings written before hold the default.
bool measuredRateSaved(const QDir& folder)
{
    const QList<QByteArray> lines = contents(folder, QStringLiteral("VelkorSettings.txt")).split('\n');
    return lines.size() > 2 && lines[2] != " 4700 \r";
}

// Whether the process sleeps, as it does waiting for events; it runs while it loads and calibrates.
bool isSleeping(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) == "S";
}

struct FolderCase {
    const char* label;
    QByteArray name; // as on disk
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.label;
}

class Program : public ::testing::TestWithParam<FolderCase> {};

TEST_P(Program, AFirstStartWritesTheFilesItKeepsInItsFolder)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Qt names folders as text, which cannot hold every byte a folder's name may have, so the
    // test reaches the working folder through a link; the program started there finds the
    // folder under its own name.
    const QByteArray working = QFile::encodeName(temporary.path()) + '/' + GetParam().name;
    ASSERT_EQ(::mkdir(working.constData(), 0700), 0);
    ASSERT_EQ(::symlink(working.constData(), QFile::encodeName(temporary.filePath("link")).constData()), 0);
    const QDir folder(temporary.filePath("link"));
    for (const QString& name : ShippedFiles)
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKOR_DATA_DIR "/") + name, folder.filePath(name)))
            << name.toStdString();
    // Drive C: is the home folder.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("home")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELKOR_PORT"), QStringLiteral("virtual"));
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.remove(QStringLiteral("VELKOR_SIDETONE"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(VELKOR_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(StartTimeoutMs)) << program.errorString().toStdString();

    // The program has no way to be told to quit, so it is ended once its start-up is over.
    QElapsedTimer quietFor;
    const bool started = QTest::qWaitFor(
        [&] {
            const bool running = program.state() == QProcess::Running;
            if (!running || !measuredRateSaved(folder) || !isSleeping(program.processId())) {
                quietFor.invalidate();
                return !running;
            }
            if (!quietFor.isValid())
                quietFor.start();
            return quietFor.elapsed() >= QuietMs;
        },
        StartTimeoutMs);
    ASSERT_TRUE(started) << "the start-up did not finish in time";
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(StartTimeoutMs));

    QStringList expectedFiles = ShippedFiles + KeptFiles;
    expectedFiles.sort(Qt::CaseInsensitive);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), expectedFiles) << "nothing is left over";

    const QString settings = QString::fromLatin1(contents(folder, QStringLiteral("VelkorSettings.txt")));
    const QRegularExpressionMatch saved = SavedSettings.match(settings);
    EXPECT_TRUE(saved.hasMatch()) << settings.toStdString();
    EXPECT_GT(saved.captured(1).toLongLong(), 0) << "the measured rate";
    MainWindow fresh;
    EXPECT_EQ(contents(folder, QStringLiteral("VelkorScales.txt")),
              "." + fresh.controls().Text2->text().toLatin1() + "\r\n." + fresh.controls().Text3->text().toLatin1()
                  + "\r\n");
    EXPECT_EQ(contents(folder, QStringLiteral("VelkorHistory.txt")), QByteArray("C:\\\r\n"));

    const QRegularExpressionMatch marker =
        FirstRunMarker.match(QString::fromLatin1(contents(folder, QStringLiteral("ClearVelkor.txt"))));
    ASSERT_TRUE(marker.hasMatch()) << contents(folder, QStringLiteral("ClearVelkor.txt")).toStdString();
    const QDateTime firstLoaded = QDateTime::fromString(marker.captured(1), QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    ASSERT_TRUE(firstLoaded.isValid()) << marker.captured(1).toStdString();
    EXPECT_LE(qAbs(firstLoaded.secsTo(QDateTime::currentDateTime())), 600) << "local date and time of the first start";
}

INSTANTIATE_TEST_SUITE_P(WorkingFolders, Program,
                         ::testing::Values(FolderCase{"NamedInText", "work"},
                                           // Written by an older system in single bytes: not UTF-8.
                                           FolderCase{"NamedInSingleBytes", "w\xe9"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
