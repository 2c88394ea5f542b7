#include "platform/xlib/x_window_probe.h"

#include <X11/Xlib.h>

namespace tavro {
namespace {

bool Ask(Display* display, std::int32_t window, XWindowAttributes& attributes) {
    // A handle of the command line that cannot name an X window names none.
    return display && window > 0 && XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
}

}  // namespace

bool XWindowProbe::isWindow(std::int32_t window) {
    XWindowAttributes attributes{};
    return Ask(display_, window, attributes);
}

bool XWindowProbe::getClientRect(std::int32_t window, PixelRect& rect) {
    XWindowAttributes attributes{};
    if (!Ask(display_, window, attributes)) return false;
    rect = PixelRect{0, 0, attributes.width, attributes.height};
    return true;
}

}  // namespace tavro
