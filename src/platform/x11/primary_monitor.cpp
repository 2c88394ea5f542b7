#include "platform/x11/primary_monitor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace tavro {
namespace {

QRect RootRect(Display* display) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                      &depth)) {
        return {};
    }
    return QRect(0, 0, static_cast<int>(width), static_cast<int>(height));
}

bool HasMonitors(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) != 0 &&
           XRRQueryVersion(display, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 5));
}

}  // namespace

QRect PrimaryMonitor(Display* display) {
    if (display == nullptr) return {};
    const QRect root = RootRect(display);
    if (!HasMonitors(display)) return root;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (monitors == nullptr) return root;
    int chosen = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary) {
            chosen = i;
            break;
        }
    }
    QRect primary = root;
    if (chosen >= 0) {
        const XRRMonitorInfo& monitor = monitors[chosen];
        // A monitor reaching past the root (a layout being changed) counts as far as the root.
        primary = QRect(monitor.x, monitor.y, monitor.width, monitor.height).intersected(root);
        if (primary.isEmpty()) primary = root;
    }
    XRRFreeMonitors(monitors);
    return primary;
}

QRect PrimaryMonitor() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return PrimaryMonitor(x11 ? x11->display() : nullptr);
}

}  // namespace tavro
