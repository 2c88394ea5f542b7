/*
 * Gives the show's screen size in twips, working from pixels. Each query goes through
 * primarySize(), which takes the primary monitor, then the X root window, and at last Qt's primary
 * screen, moving on when the one before gives nothing.
 */
#include "platform/x11/x11_screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <xcb/xcb.h>

#include "platform/x11/primary_monitor.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace tavro {

namespace {

std::int32_t ToTwips(int pixels, double twipsPerPixel) {
    // Rounded to the nearest twip: at 15 twips per pixel, 1920 pixels give 28800.
    return static_cast<std::int32_t>(std::lround(pixels * twipsPerPixel));
}

QSize QtScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

QSize X11RootSize() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return QtScreenSize();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return QtScreenSize();
    xcb_generic_error_t* error = nullptr;
    // A geometry request is a round trip to the server; the sizes in the connection's setup data
    // date from when it was opened and would miss a later resolution change.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, screen->root), &error),
        &std::free);
    // error stays null when the request succeeds, and free() accepts that.
    std::free(error);
    if (!geometry) return QtScreenSize();
    return {geometry->width, geometry->height};
}

QSize X11ScreenMetrics::primarySize() {
    const QRect monitor = PrimaryMonitor();
    return monitor.isEmpty() ? X11RootSize() : monitor.size();
}

std::int32_t X11ScreenMetrics::screenWidthTwips() {
    return ToTwips(primarySize().width(), twipsPerPixel_);
}

std::int32_t X11ScreenMetrics::screenHeightTwips() {
    return ToTwips(primarySize().height(), twipsPerPixel_);
}

}  // namespace tavro
