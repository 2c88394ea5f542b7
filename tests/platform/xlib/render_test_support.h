#pragma once

// What the GLX text control's display tests share: one X connection and show loop per test
// program, black host windows of plain X, reading back what the screen shows over a window,
// and screenshots saved where the test run keeps them. Pictures are QImages for their pixel
// access and PNG writer; nothing of Qt draws here. Qt's headers come before Xlib's, whose
// macros (Bool, Status, CursorShape) would break them.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QImage>
#include <QString>

#include "platform/xlib/black_window.h"
#include "platform/xlib/glx_text_control.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavro::testing {

struct TestDisplay {
    XConnection connection;
    XEventLoop loop{connection.display()};
};

inline TestDisplay& Shared() {
    static TestDisplay display;
    return display;
}
inline Display* TestXDisplay() { return Shared().connection.display(); }
inline XEventLoop& Loop() { return Shared().loop; }

// One pass of the show's loop, as the saver makes between frames.
inline void Pump() { Loop().processPending(); }

// Passes until `done` holds or a few seconds went by; the server answers in its own time.
inline void PumpUntil(const std::function<bool()>& done) {
    Loop().runUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10), done);
}

struct WindowCloser {
    void operator()(unsigned long* window) const {
        XDestroyWindow(TestXDisplay(), *window);
        XFlush(TestXDisplay());
        delete window;
    }
};
using XWindowHandle = std::unique_ptr<unsigned long, WindowCloser>;

// A shown, black child of `parent` (the root when 0) at the given place.
inline XWindowHandle BlackWindow(int x, int y, int width, int height, unsigned long parent = 0) {
    Display* display = TestXDisplay();
    const unsigned long under = parent ? parent : DefaultRootWindow(display);
    XWindowHandle window(new unsigned long(MakeBlackWindow(display, under, StructureNotifyMask)));
    XMoveResizeWindow(display, *window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XMapWindow(display, *window);
    XSync(display, False);
    return window;
}

// A shown, black 1280 x 720 top-level window for the text controls to sit in.
inline XWindowHandle BlackHostWindow() { return BlackWindow(0, 0, 1280, 720); }

inline QImage ToImage(const FramePixels& pixels) {
    if (pixels.empty()) return {};
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(image.scanLine(y), &pixels.pixels[static_cast<std::size_t>(y) * pixels.width],
                    static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t));
    }
    return image;
}

// The control's picture of its current state, drawn off screen at the area's size.
inline QImage Grab(GlxTextControl& control) { return ToImage(control.grabFrame()); }

struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;   // x, y: on the root
};

inline WindowBox BoxOf(unsigned long window) {
    Display* display = TestXDisplay();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    WindowBox box{0, 0, attributes.width, attributes.height};
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &box.x, &box.y, &child);
    return box;
}

inline bool Viewable(unsigned long window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(TestXDisplay(), window, &attributes) && attributes.map_state == IsViewable;
}

// What the screen shows over the window, as opposed to what the control would draw when asked:
// read from the root, so that whatever reached the window's place shows.
inline QImage OnScreen(unsigned long window) {
    Display* display = TestXDisplay();
    XSync(display, False);
    const WindowBox box = BoxOf(window);
    if (box.width <= 0 || box.height <= 0) return {};
    XImage* grabbed = XGetImage(display, DefaultRootWindow(display), box.x, box.y, static_cast<unsigned>(box.width),
                                static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
    if (!grabbed) return {};
    QImage image(box.width, box.height, QImage::Format_RGB32);
    for (int y = 0; y < box.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < box.width; ++x) line[x] = 0xFF000000u | (XGetPixel(grabbed, x, y) & 0xFFFFFFu);
    }
    XDestroyImage(grabbed);
    return image;
}
inline QImage OnScreen(GlxTextControl& control) { return OnScreen(control.window()); }

// Pixels of two same-sized pictures that differ by more than a rounding step in their channels.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            if (std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v)) > 24) {
                ++differing;
            }
        }
    }
    return differing;
}

inline void SaveScreenshot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QDir().mkpath(folder);
    image.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace tavro::testing
