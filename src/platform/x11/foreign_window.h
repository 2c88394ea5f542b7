#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/ports/window_probe.h"

namespace tavro {

// The X connection of the running Qt application, or null when Qt is not on X11.
xcb_connection_t* QtXcbConnection();

// Whether the id names a window of the X server now. An id that is no window (never was, or
// was destroyed) is a plain "no": the request's error comes back with the reply and never
// reaches an error handler that would end or abort the program.
bool ForeignWindowExists(xcb_connection_t* connection, xcb_window_t window);

// The window's inside size in pixels (its border not counted), or nullopt when it is no window.
std::optional<QSize> ForeignWindowSize(xcb_connection_t* connection, xcb_window_t window);

// A window handle of the preview's command line as an X window id: 0 for a handle that cannot
// name an X window.
xcb_window_t WindowIdFromHandle(std::int32_t handle);

// The X server's answers about windows of other programs, for the preview's rules.
class X11WindowProbe final : public WindowProbe {
public:
    explicit X11WindowProbe(xcb_connection_t* connection) : connection_(connection) {}
    bool isWindow(std::int32_t window) override;
    bool getClientRect(std::int32_t window, PixelRect& rect) override;

private:
    xcb_connection_t* connection_;
};

// Keeps a widget's native window inside a window of another program (a screen-saver host's),
// and lets it go again.
class ForeignEmbedding {
public:
    ForeignEmbedding() = default;
    ForeignEmbedding(const ForeignEmbedding&) = delete;
    ForeignEmbedding& operator=(const ForeignEmbedding&) = delete;
    ~ForeignEmbedding();

    // Makes the top-level widget a child of the foreign window, at the foreign window's
    // top-left corner, and shows it. False, with nothing changed, when the window does not exist.
    bool embed(QWidget& widget, xcb_window_t parent);
    // Moves the widget's window under `home` (a window of ours, typically hidden), so that the
    // host no longer shows it; the widget is not destroyed.
    void release(QWidget& widget, QWidget& home);
    bool embedded() const { return foreign_ != nullptr; }
    xcb_window_t parent() const { return parent_; }

private:
    std::unique_ptr<QWindow> foreign_;
    QPointer<QWidget> widget_;
    xcb_window_t parent_ = XCB_WINDOW_NONE;
};

}  // namespace tavro
