/*
 * Starts the program: it answers a usage request, or ends with a reason when there is no graphical
 * session, before any QApplication exists. It then builds the real platform: the selected port,
 * wrapped when VELKOR_INPUT names an audio input, the clock, the desktop, disk files and folders
 * in the start folder, and real-time priority. These go to a VelkorSystem, which is started before
 * the optional logger listener is bound. The event loop's result is the program's exit code. Every
 * platform object is a local declared before the system, so it outlives the system.
 */
#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/files/WorkingFolder.h"
#include "platform/port/PortSelection.h"
#include "platform/port/wrappers/SidetonePort.h"
#include "platform/runtime/RunTimeError.h"
#include "platform/realtime/LinuxRealtimeCalls.h"
#include "platform/realtime/RealtimeTimingPriority.h"
#include "platform/system/GraphicalSession.h"
#include "platform/system/KeyRepeat.h"
#include "platform/system/QtDesktop.h"
#include "platform/system/SystemClock.h"
#include "app/Usage.h"
#include "app/VelkorSystem.h"
#include "network/ListenAddress.h"
#include "reader/TimingChoice.h"
#include "tone/AudioInputPort.h"
#include "tone/AudioInputSource.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Loggers set the pitch of the sidetone, where one sounds.
SidetonePitch sidetonePitchOf(PortIo& port)
{
    // A port without a sidetone gives an empty pitch setter, which Platform reads as no sidetone.
    auto* withTone = dynamic_cast<SidetonePort*>(&port);
    if (!withTone)
        return {};
    // The lambda holds a reference to the port's sidetone, so the port object must outlive it;
    // moving the port's unique_ptr into a wrapper later keeps that object alive at the same
    // address.
    return [&sidetone = withTone->sidetone()](std::optional<int> hz) {
        if (hz)
            sidetone.setPitch(*hz);
        else
            sidetone.restorePitch();
        // Every pitch request is reported as taken, whether it set a pitch or restored the old
        // one.
        return true;
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    if (asksForUsage(arguments)) {
        QTextStream(stdout) << usageText();
        return 0;
    }
    // Checked before QApplication is built, so the program ends with a readable reason instead of
    // failing inside the toolkit.
    if (const std::optional<QString> why = whyNoGraphicalSession(argc, argv, DisplayEnvironment::ofThisProcess())) {
        QTextStream(stderr) << *why;
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));

    const LineSink sayOnStandardError = [](const QString& line) { QTextStream(stderr) << line << '\n'; };
    // The keying thread and the threads that stamp the input run at real-time priority where allowed.
    LinuxRealtimeCalls realtimeCalls;
    RealtimeTimingPriority timingPriority(realtimeCalls, sayOnStandardError);
    std::unique_ptr<PortIo> port = selectPortFromEnvironment();
    // Read from the port as selected, before any audio wrapper replaces the pointer.
    SidetonePitch sidetonePitch = sidetonePitchOf(*port);
    // The input line heard in a receiver's audio, where VELKOR_INPUT asks; keying stays on the port.
    const std::unique_ptr<AudioListener> audioInput =
        audioInputFor(qEnvironmentVariable("VELKOR_INPUT"), timingPriority, sayOnStandardError);
    // Keying still goes through the inner port; the wrapper takes its input line from the audio.
    if (audioInput)
        port = std::make_unique<AudioInputPort>(std::move(port), *audioInput);
    QString readerWhyNot;
    const ReaderTiming readerTiming =
        readerTimingFor(qEnvironmentVariable("VELKOR_READER"), audioInput != nullptr, readerWhyNot);
    // A complaint about VELKOR_READER is only reported; a timing is still returned and used.
    if (!readerWhyNot.isEmpty())
        sayOnStandardError(QStringLiteral("velkor: ") + readerWhyNot);
    SystemClock clock;
    QtDesktop desktop;
    const DriveMap drives = DriveMap::ofThisMachine();
    // The program's files live in the folder it is started in, found by the bytes of its name.
    QByteArray workingFolder;
    // Without a known start folder, no file can be reached, so the program ends here.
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

    // The fields follow Platform's order; the end callback leaves the event loop with exit code 0.
    VelkorSystem system(Platform{*port, clock, desktop, files, folders, timingPriority, KeyingPlace::OwnThread,
                                 keyReleasesFinal, sidetonePitch, audioInput.get(), readerTiming},
                        [] { QApplication::exit(0); });
    if (!system.start()) {
        std::fprintf(stderr, "velkor: loading stopped; Velkor looks for its files in %s\n", workingFolder.constData());
        return 1;
    }
    const ListenChoice listen = chooseListenAddress(QApplication::arguments(), qEnvironmentVariable("VELKOR_LISTEN"));
    QString whyNot = listen.whyNot;
    // A failed bind replaces the chooser's reason with one that names the address and the port.
    // When no address is chosen and there is no reason, nothing is reported.
    if (listen.address && !system.listenForLoggers(*listen.address, whyNot))
        whyNot = QStringLiteral("%1 port %2: %3").arg(listen.address->address.toString()).arg(listen.address->port).arg(whyNot);
    if (!whyNot.isEmpty())
        QTextStream(stderr) << "velkor: not listening for loggers: " << whyNot << '\n';
    return QApplication::exec();
}
