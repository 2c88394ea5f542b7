/*
 * Opens the display and installs process-wide Xlib error handlers. An error naming the one watched
 * window exits with status 0, and other request errors are swallowed.
 */
#include "platform/xlib/x_connection.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/lost_x_server.h"

namespace tavro {
namespace {

unsigned long g_watchedWindow = 0;

int OnError(Display*, XErrorEvent* error) {
    if (g_watchedWindow != 0 && error->resourceid == g_watchedWindow) XEndWithLostWindow();
    return 0;
}

[[noreturn]] int EndOnLostServer(Display*) { EndForLostXServer(); }

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSetErrorHandler(&OnError);
    XSetIOErrorHandler(&EndOnLostServer);
}

void XWatchForLostWindow(unsigned long window) { g_watchedWindow = window; }

void XEndWithLostWindow() {
    // _Exit runs no destructors or exit handlers and may leave stdio unwritten, so buffered output
    // goes out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

XConnection::~XConnection() {
    if (display_) XCloseDisplay(display_);
}

}  // namespace tavro
