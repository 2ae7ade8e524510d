#include "TestSystem.h"

#include "tone/AudioInputPort.h"
#include "windows/MainWindow.h"

#include <QTest>
#include <gtest/gtest.h>

// The port stamps each write with the fake clock's monotonic time, so keying can be
// checked in ns.
TestSystem::TestSystem(std::unique_ptr<VirtualInput> input)
    : port(std::move(input), [this] { return clock.nanoseconds; })
{
    seedFiles();
    EXPECT_TRUE(start());
}

TestSystem::TestSystem(DeferredStart, std::unique_ptr<PortIo> systemPort)
    : port(std::make_unique<SpaceInput>(), [this] { return clock.nanoseconds; }), portInstead(std::move(systemPort))
{
    seedFiles();
}

TestSystem::TestSystem(AudioListener& audio, ReaderTiming timing)
    : port(std::make_unique<SpaceInput>(), [this] { return clock.nanoseconds; }),
      portInstead(std::make_unique<AudioInputPort>(std::make_unique<VirtualPort>(std::make_unique<SpaceInput>()), audio)),
      audioInput(&audio), readerTiming(timing)
{
    seedFiles();
    EXPECT_TRUE(start());
}

void TestSystem::seedFiles()
{
    files.files[QStringLiteral("VelkorCode.txt")] = "* codes for tests\r\nE\t0\t1\t0\r\n";
    // Not a first run: that would calibrate against the clock.
    files.files[QStringLiteral("ClearVelkor.txt")] = "Velkor first loaded 12-25-2003 09:05:07\r\n";
}

void TestSystem::activateMainWindow()
{
    QWidget& window = system.mainWindow();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}
