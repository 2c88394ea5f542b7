#include "platform/x11/x11_screen_facts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <limits>

#include "platform/ports/system_layer.h"
#include "platform/xlib/x_monitors.h"

namespace tavro {
namespace {

QGuiApplication* GuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// The display connection of the running Qt application, when it runs on X11.
Display* QtX11Display() {
    QGuiApplication* app = GuiApplication();
    if (app == nullptr) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->display();
}

struct XScreenSaverSettings {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
};

XScreenSaverSettings ReadXScreenSaver(Display* display) {
    XScreenSaverSettings settings;
    XGetScreenSaver(display, &settings.timeout, &settings.interval, &settings.preferBlanking,
                    &settings.allowExposures);
    return settings;
}

std::int32_t ClampToInt32(qint64 value) {
    return static_cast<std::int32_t>(std::clamp<qint64>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t X11ScreenFacts::systemMetric(int index) {
    if (GuiApplication() == nullptr) return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    // In the screen's own pixels: Qt measures the dialog in logical ones, which are larger on
    // a screen scaled up. The screen is the primary monitor, as the show takes it.
    const XArea area = PrimaryMonitorArea(QtX11Display());
    QRect monitor = area.empty() ? QRect() : QRect(area.x, area.y, area.width, area.height);
    const qreal ratio = screen->devicePixelRatio();
    if (monitor.isEmpty()) {
        monitor = QRect(QPoint(0, 0), (QSizeF(screen->geometry().size()) * ratio).toSize());
    }
    const QSize available = (QSizeF(screen->availableGeometry().size()) * ratio).toSize();
    switch (index) {
    case kMetricCxScreen: return ClampToInt32(monitor.width());
    case kMetricCyScreen: return ClampToInt32(monitor.height());
    case kMetricCxFullScreen: return ClampToInt32(std::min(available.width(), monitor.width()));
    case kMetricCyFullScreen: return ClampToInt32(std::min(available.height(), monitor.height()));
    default: return 0;  // among them the slow-machine flag: no Linux machine counts as slow
    }
}

std::int32_t X11ScreenFacts::colorBits() {
    if (GuiApplication() == nullptr) return 0;
    // The dialog is the modal window while it is open; its screen is the one asked.
    const QWindow* dialog = QGuiApplication::modalWindow();
    const QScreen* screen = dialog != nullptr ? dialog->screen() : QGuiApplication::primaryScreen();
    return screen == nullptr ? 0 : screen->depth();
}

bool X11ScreenFacts::screenSaverActive() {
    Display* display = QtX11Display();
    return display != nullptr && ReadXScreenSaver(display).timeout != 0;
}

void X11ScreenFacts::setScreenSaverActive(bool active) {
    Display* display = QtX11Display();
    if (display == nullptr) return;
    const XScreenSaverSettings current = ReadXScreenSaver(display);
    if ((current.timeout != 0) == active) return;
    // A timeout of -1 brings back the server's default time; 0 switches the blanking off.
    XSetScreenSaver(display, active ? -1 : 0, current.interval, current.preferBlanking,
                    current.allowExposures);
    XFlush(display);
}

}  // namespace tavro
