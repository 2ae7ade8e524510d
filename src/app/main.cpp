#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/port/PortSelection.h"
#include "platform/system/QtDesktop.h"
#include "platform/system/SystemClock.h"
#include "app/VelkorSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));

    std::unique_ptr<PortIo> port = selectPortFromEnvironment();
    SystemClock clock;
    QtDesktop desktop;
    const DriveMap drives = DriveMap::ofThisMachine();
    // The program's files live in the folder it is started in.
    DiskFileAccess files(QDir::currentPath(), drives);
    // A save cut short when the program last stopped may have left its temporary file.
    WholeFileWriter::removeLeftovers(QFile::encodeName(QDir::currentPath()));
    DiskFolderAccess folders(drives);

    VelkorSystem system(Platform{*port, clock, desktop, files, folders}, [] { QApplication::exit(0); });
    if (!system.start()) {
        QTextStream(stderr) << "velkor: loading stopped; Velkor looks for its files in "
                            << QDir::currentPath() << '\n';
        return 1;
    }
    return QApplication::exec();
}
