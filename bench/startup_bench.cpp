// How long the start-up takes and how much memory it holds: a first run, which measures the
// timing rate, then later runs on the files the first run left, each timed from building the
// system to its main window on screen, on the real disk and clock and the virtual port.

#include "Measures.h"
#include "SilentDesktop.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/system/SystemClock.h"
#include "platform/port/virtual/VirtualInput.h"
#include "platform/port/virtual/VirtualPort.h"
#include "platform/runtime/TimingPriority.h"
#include "windows/MainWindow.h"
#include "app/VelkorSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Counts the runs after the first. With 20, `median` picks index 10 of the sorted times, the upper
// of the two middle values.
constexpr int LaterRuns = 20;
// How long `startOnce` pumps events for the main window to become exposed before it gives up and
// reports failure.
constexpr qint64 ShowTimeoutMs = 10000;

// The three phases are measured back to back by one timer that restarts after each reading, so
// they add up to the whole start with no gap between them.
struct StartTimes {
    double buildMs = 0; // the windows and subsystems made
    double loadMs = 0;  // the start-up itself
    double showMs = 0;  // until the main window is on screen
    double totalMs() const { return buildMs + loadMs + showMs; }
};

// Reads the timer and then restarts it, so each call measures the time since the previous call.
// For example, 2 500 000 ns elapsed gives 2.5.
double millisecondsOf(QElapsedTimer& timer)
{
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return milliseconds;
}

bool isExposed(QWidget& window)
{
    // `windowHandle()` is null until the widget has a native window, so it is checked before
    // asking whether that window is exposed.
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// One start of the whole program in the folder; false when it did not reach its main window.
bool startOnce(const QString& folder, StartTimes& times)
{
    // Every part of the platform is built fresh for each start, so nothing but the files in the
    // folder carries over from one run to the next.
    SilentDesktop desktop;
    SystemClock clock;
    VirtualPort port(std::make_unique<SpaceInput>());
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const DriveMap drives(nativeFolder, nativeFolder, {});
    DiskFileAccess files(nativeFolder, drives);
    DiskFolderAccess folders(drives);

    QElapsedTimer timer;
    timer.start();
    NormalPriority keyingPriority;
    VelkorSystem system(Platform{port, clock, desktop, files, folders, keyingPriority}, [] {});
    // The build time covers the priority object and the construction of the system, before
    // anything is started.
    times.buildMs = millisecondsOf(timer);
    if (!system.start())
        return false;
    times.loadMs = millisecondsOf(timer);
    QWidget& window = system.mainWindow();
    QElapsedTimer waited;
    waited.start();
    // Events are processed in slices of at most 10 ms. Without them the window would never be
    // mapped and exposed. Because of this loop, the show time includes this waiting, up to the
    // timeout.
    while (!isExposed(window) && waited.elapsed() < ShowTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    times.showMs = millisecondsOf(timer);
    // Asked again because the loop may have ended on the timeout instead of the exposure.
    return isExposed(window);
}

void printTimes(const char* what, const StartTimes& times)
{
    std::printf("%-28s %9.1f %9.1f %9.1f %9.1f\n", what, times.buildMs, times.loadMs, times.showMs, times.totalMs());
}

// Takes its argument by value, so sorting leaves the caller's vector in its order. It needs at
// least one value. For an even count it returns the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    // A platform the user set is kept. Otherwise `offscreen` is used so that no display is needed.
    // This must happen before the application object is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double applicationMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;

    QTemporaryDir folder;
    // Every start reads these two copies in a temporary folder, which is removed when `folder`
    // goes out of scope at the end of `main`.
    for (const char* name : {"VelkorCode.txt", "VelkorNotesDIR.TXT"})
        QFile::copy(QStringLiteral(VELKOR_DATA_DIR "/") + QLatin1String(name),
                    QDir(folder.path()).filePath(QLatin1String(name)));

    // `VmRSS` is the process's current resident set and `VmHWM` its peak. This value is read
    // before any system exists.
    const long residentBeforeKb = statusKb("self", "VmRSS");
    std::printf("Start-up on the real disk and clock and the virtual port (ms)\n");
    std::printf("%-28s %9s %9s %9s %9s\n", "", "build", "load", "show", "total");
    StartTimes firstRun;
    if (!startOnce(folder.path(), firstRun)) {
        std::printf("The first run did not reach its main window.\n");
        return 1;
    }
    // Measured on the timer started at the top of `main`, so it includes the application object
    // and the whole first run.
    const double mainToFirstWindowMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    const long peakAfterFirstKb = statusKb("self", "VmHWM");
    printTimes("first run", firstRun);

    std::vector<double> builds, loads, shows;
    for (int run = 0; run < LaterRuns; ++run) {
        StartTimes later;
        if (!startOnce(folder.path(), later)) {
            std::printf("A later run did not reach its main window.\n");
            return 1;
        }
        builds.push_back(later.buildMs);
        loads.push_back(later.loadMs);
        shows.push_back(later.showMs);
    }
    // Each phase is the median of its own values, so this total is the sum of three medians, not
    // the median of the run totals.
    StartTimes typical{median(builds), median(loads), median(shows)};
    char label[40];
    // "later run (median of 20)" is 24 characters, well within the 40-byte buffer. `snprintf`
    // would truncate a longer label.
    std::snprintf(label, sizeof label, "later run (median of %d)", LaterRuns);
    printTimes(label, typical);
    std::printf("The first run's extra load time, mostly the 1-2 s rate measurement: %.1f ms\n",
                firstRun.loadMs - typical.loadMs);
    std::printf("From main() to the first main window shown: %.1f ms (of which the application object %.1f ms)\n",
                mainToFirstWindowMs, applicationMs);
    std::printf("Resident memory: %ld kB before the first start, peak %ld kB after it, peak %ld kB and now %ld kB "
                "after %d more starts\n",
                residentBeforeKb, peakAfterFirstKb, statusKb("self", "VmHWM"), statusKb("self", "VmRSS"), LaterRuns);
    return 0;
}
