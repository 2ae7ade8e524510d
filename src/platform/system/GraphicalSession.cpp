/*
 * Decides, before the application object is made, whether windows can be shown: any of the three
 * environment variables set, or a -platform or -display option given, counts as enough; otherwise
 * the user gets the two-line reason.
 */
#include "platform/system/GraphicalSession.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Qt takes its options with one dash or two, each followed by its value.
bool namesQtOption(int argc, const char* const argv[], const char* option)
{
    // Stops one short of the end, so an option given last with no value after it is not counted;
    // argv[0] is skipped.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        // Stepping past one dash turns --display into -display.
        if (std::strncmp(argument, "--", 2) == 0)
            ++argument;
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return false;
}

} // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
}

std::optional<QString> whyNoGraphicalSession(int argc, const char* const argv[], const DisplayEnvironment& environment)
{
    if (!environment.qpaPlatform.isEmpty() || !environment.x11Display.isEmpty()
        || !environment.waylandDisplay.isEmpty() || namesQtOption(argc, argv, "-platform")
        || namesQtOption(argc, argv, "-display"))
        return std::nullopt;
    return QStringLiteral(
        "velkor: Velkor shows windows and needs a graphical session, but there is none here "
        "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "velkor: start it from your desktop session, or log in with X forwarding (ssh -X HOST) and start it there.\n");
}
