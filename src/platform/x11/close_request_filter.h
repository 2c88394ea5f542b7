#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

#include <xcb/xcb.h>

namespace tavro {

// Catches the close request a window manager or a screen-saver host sends to one window of
// ours (a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW) before Qt turns it into a
// close event. The handler says whether it took the request; a request it took goes no further.
class CloseRequestFilter final : public QAbstractNativeEventFilter {
public:
    CloseRequestFilter(xcb_connection_t* connection, std::function<bool()> handler);
    ~CloseRequestFilter() override;
    CloseRequestFilter(const CloseRequestFilter&) = delete;
    CloseRequestFilter& operator=(const CloseRequestFilter&) = delete;

    // The window whose close requests are caught; none (0) lets every request through.
    void watch(xcb_window_t window) { watched_ = window; }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* result) override;

private:
    std::function<bool()> handler_;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
    xcb_window_t watched_ = XCB_WINDOW_NONE;
};

// The atom of a name, interned on the server; none when it cannot be had.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

}  // namespace tavro
