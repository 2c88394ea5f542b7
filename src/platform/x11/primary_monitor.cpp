/*
 * Turns the monitor area found through Xlib into a QRect, null when that area is empty. Without a
 * Qt application on X11, a null display is passed on.
 */
#include "platform/x11/primary_monitor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "platform/xlib/x_monitors.h"

namespace tavro {

QRect PrimaryMonitor(_XDisplay* display) {
    const XArea area = PrimaryMonitorArea(display);
    return area.empty() ? QRect() : QRect(area.x, area.y, area.width, area.height);
}

QRect PrimaryMonitor() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return PrimaryMonitor(x11 ? x11->display() : nullptr);
}

}  // namespace tavro
