#include "platform/x11/lost_window_guard.h"

#include "platform/x11/foreign_window.h"

#include <cstdio>
#include <cstdlib>

// Last: Xlib's macros (Bool, Status, None) would break the Qt headers above.
#include <X11/Xlib.h>

namespace tavro {
namespace {

xcb_connection_t* probeConnection = nullptr;
xcb_window_t watchedWindow = XCB_WINDOW_NONE;
XErrorHandler previousHandler = nullptr;

// Xlib forbids calls on the failing display inside its error handler; the probe has its own.
int OnXError(Display* display, XErrorEvent* error) {
    if (probeConnection && !ForeignWindowExists(probeConnection, watchedWindow)) {
        LostWindowGuard::EndNow();
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

LostWindowGuard::LostWindowGuard(xcb_window_t window) {
    probeConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(probeConnection)) {
        xcb_disconnect(probeConnection);
        probeConnection = nullptr;
    }
    watchedWindow = window;
    previousHandler = XSetErrorHandler(OnXError);
}

LostWindowGuard::~LostWindowGuard() {
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    watchedWindow = XCB_WINDOW_NONE;
    if (probeConnection) xcb_disconnect(probeConnection);
    probeConnection = nullptr;
}

bool LostWindowGuard::windowLost() const {
    return probeConnection && !ForeignWindowExists(probeConnection, watchedWindow);
}

void LostWindowGuard::EndNow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace tavro
