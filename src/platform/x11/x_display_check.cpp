#include "platform/x11/x_display_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "startup/shown_value.h"

namespace tavro {

std::string NoXServerLine(const char* display) {
    const std::string needs = "tavro: needs an X server (XWayland on Wayland desktops)";
    if (display == nullptr || *display == '\0') return needs + ", and DISPLAY names none";
    return needs + ", and none answers on DISPLAY " + ShownValue(display);
}

bool UseXcbPlatform() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reachable) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    } else {
        std::fprintf(stderr, "%s\n", NoXServerLine(std::getenv("DISPLAY")).c_str());
        std::fflush(stderr);
    }
    return reachable;
}

}  // namespace tavro
