#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Started over ssh without X forwarding, the program says what it needs and ends with status 1
// before Qt looks for a display (which would abort, status 134), reading and writing no file.
TEST(Program, WithoutAGraphicalSessionSaysSoAndEnds)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("VELKOR_PORT"), QStringLiteral("virtual"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(temporary.path());

    program.start(QStringLiteral(VELKOR_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));

    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("velkor: Velkor shows windows and needs a graphical session")))
        << said.toStdString();
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

} // namespace
