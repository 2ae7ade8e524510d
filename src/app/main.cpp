#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/files/WorkingFolder.h"
#include "platform/port/PortSelection.h"
#include "platform/port/SidetonePort.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/realtime/LinuxRealtimeCalls.h"
#include "platform/realtime/RealtimeTimingPriority.h"
#include "platform/system/GraphicalSession.h"
#include "platform/system/KeyRepeat.h"
#include "platform/system/QtDesktop.h"
#include "platform/system/SystemClock.h"
#include "app/VelkorSystem.h"
#include "network/ListenAddress.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (const std::optional<QString> why = whyNoGraphicalSession(argc, argv, DisplayEnvironment::ofThisProcess())) {
        QTextStream(stderr) << *why;
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));

    std::unique_ptr<PortIo> port = selectPortFromEnvironment();
    SystemClock clock;
    QtDesktop desktop;
    const DriveMap drives = DriveMap::ofThisMachine();
    // The program's files live in the folder it is started in, found by the bytes of its name.
    QByteArray workingFolder;
    try {
        workingFolder = currentFolder();
    } catch (const RunTimeError& error) {
        QTextStream(stderr) << "velkor: the folder it was started in cannot be found: " << error.description() << '\n';
        return 1;
    }
    DiskFileAccess files(workingFolder, drives);
    // A save cut short when the program last stopped may have left its temporary file.
    WholeFileWriter::removeLeftovers(workingFolder);
    DiskFolderAccess folders(drives);
    const bool keyReleasesFinal = requestDetectableAutoRepeat();
    SidetonePitch sidetonePitch;
    if (auto* withTone = dynamic_cast<SidetonePort*>(port.get()))
        sidetonePitch = [&sidetone = withTone->sidetone()](std::optional<int> hz) {
            if (hz)
                sidetone.setPitch(*hz);
            else
                sidetone.restorePitch();
            return true;
        };

    // The keying thread and the threads that stamp the input run at real-time priority where allowed.
    LinuxRealtimeCalls realtimeCalls;
    RealtimeTimingPriority timingPriority(realtimeCalls, [](const QString& line) {
        QTextStream(stderr) << line << '\n';
    });
    VelkorSystem system(Platform{*port, clock, desktop, files, folders, timingPriority, KeyingPlace::OwnThread,
                                 keyReleasesFinal, sidetonePitch},
                        [] { QApplication::exit(0); });
    if (!system.start()) {
        std::fprintf(stderr, "velkor: loading stopped; Velkor looks for its files in %s\n", workingFolder.constData());
        return 1;
    }
    const ListenChoice listen = chooseListenAddress(QApplication::arguments(), qEnvironmentVariable("VELKOR_LISTEN"));
    QString whyNot = listen.whyNot;
    if (listen.address && !system.listenForLoggers(*listen.address, whyNot))
        whyNot = QStringLiteral("%1 port %2: %3").arg(listen.address->address.toString()).arg(listen.address->port).arg(whyNot);
    if (!whyNot.isEmpty())
        QTextStream(stderr) << "velkor: not listening for loggers: " << whyNot << '\n';
    return QApplication::exec();
}
