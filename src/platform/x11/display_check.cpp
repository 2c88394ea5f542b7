/*
 * Decides from two environment variables whether the X server has to be asked at all, and if so
 * tries it by opening and closing a connection.
 */
#include "platform/x11/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace tavro {

bool WidgetDisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    const std::string_view platform = set("QT_QPA_PLATFORM");
    // Matched by prefix, so "xcb;wayland" still needs the X server.
    if (!platform.empty() && !platform.starts_with("xcb")) return true;
    if (platform.empty() && !set("WAYLAND_DISPLAY").empty()) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace tavro
