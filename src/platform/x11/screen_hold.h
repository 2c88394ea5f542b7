#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <xcb/xcb.h>

namespace tavro {

// What the full-screen saver holds while it runs, as screen savers on X do: the pointer, so
// that a movement or click over any other program's window (a notification, a dialog mapped on
// top) still reaches the saver and ends the show; and the top of the stacking order, taken
// back whenever another window comes up over it. A grab another client holds is asked for
// again until it is free. Under a compositing manager the server reports no window as covered,
// so the stacking order is also looked at every second. The preview and the hosted show never use this: input is their
// host's.
class ScreenHold final : public QAbstractNativeEventFilter {
public:
    explicit ScreenHold(xcb_connection_t* connection);
    ~ScreenHold() override;
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Starts holding for this (mapped) window; release() lets go.
    void hold(xcb_window_t window);
    void release();
    bool pointerGrabbed() const { return grabbed_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void tryGrab();
    void raise();
    void raiseIfCovered();

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    QTimer retry_;
    QTimer watch_;
    bool grabbed_ = false;
};

}  // namespace tavro
