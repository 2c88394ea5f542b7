#include "platform/xlib/x_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavro {
namespace {

unsigned long g_watchedWindow = 0;

int OnError(Display*, XErrorEvent* error) {
    if (g_watchedWindow != 0 && error->resourceid == g_watchedWindow) XEndWithLostWindow();
    return 0;
}

[[noreturn]] int EndOnLostServer(Display*) {
    static const char kLine[] = "tavro: the connection to the X server was lost\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine, std::strlen(kLine));
    // Not exit(): the GL driver's own teardown would talk to the server that is gone.
    ::_exit(1);
}

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSetErrorHandler(&OnError);
    XSetIOErrorHandler(&EndOnLostServer);
}

void XWatchForLostWindow(unsigned long window) { g_watchedWindow = window; }

void XEndWithLostWindow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

XConnection::~XConnection() {
    if (display_) XCloseDisplay(display_);
}

}  // namespace tavro
