#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What Qt reads to find where to show the windows.
struct DisplayEnvironment {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray x11Display;     // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY

    static DisplayEnvironment ofThisProcess();
};

// Why the program cannot show its windows, for the user, or nothing when it can. Without a
// display Qt aborts in the application object's constructor with advice to reinstall, so this
// is asked before that object is made. A platform or X display named on the command line
// (-platform, -display) or in QT_QPA_PLATFORM is Qt's to judge.
std::optional<QString> whyNoGraphicalSession(int argc, const char* const argv[], const DisplayEnvironment& environment);
