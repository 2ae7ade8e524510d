#include "platform/DiskFileAccess.h"
#include "platform/PortSelection.h"
#include "platform/QtDesktop.h"
#include "platform/SystemClock.h"
#include "ui/VelkorSystem.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));

    std::unique_ptr<PortIo> port = selectPortFromEnvironment();
    SystemClock clock;
    QtDesktop desktop;
    DiskFileAccess files(QDir::currentPath());

    VelkorSystem system(Platform{*port, clock, desktop, files}, [] { QApplication::exit(0); });
    if (!system.start())
        return 1;
    return QApplication::exec();
}
