/*
 * Starts the system when built and can show and activate its main window, with each step checked
 * by a test expectation.
 */
#include "TestSystem.h"

#include "ui/MainWindow.h"

#include <QTest>
#include <gtest/gtest.h>

TestSystem::TestSystem()
{
    EXPECT_TRUE(system.start());
}

void TestSystem::activateMainWindow()
{
    QWidget& window = system.mainWindow();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}
