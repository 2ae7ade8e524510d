/*
 * Asks XKB, over Qt's own X connection, to turn on detectable auto-repeat for this client; builds
 * without xcb support answer false.
 */
#include "platform/system/KeyRepeat.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <cstdint>
#include <cstdlib>
#endif

bool requestDetectableAutoRepeat()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Without the X11 native interface, as under Wayland or offscreen, there is no connection to
    // ask on.
    if (!connection)
        return false;
    xcb_xkb_use_extension_reply_t* use =
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION,
                                                                      XCB_XKB_MINOR_VERSION),
                                    nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported)
        return false;
    // The flag serves as both mask and value, so only it is changed, and set on; the reply counts
    // only when it shows the flag both supported and on.
    constexpr std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t* flags = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr);
    const bool granted = flags && (flags->supported & flag) && (flags->value & flag);
    std::free(flags);
    return granted;
#else
    return false;
#endif
}
