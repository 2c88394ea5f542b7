/*
 * Counts show and hide calls and touches the X cursor only when the count crosses between 0 and
 * -1. The blank cursor is made at the first hide and reused until the destructor frees it.
 */
#include "platform/xlib/x_pointer_display.h"

#include <X11/Xlib.h>

namespace tavro {
namespace {

Cursor MakeBlankCursor(Display* display, Window window) {
    static const char kNoBits[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(display, window, kNoBits, 1, 1);
    XColor black{};
    // The empty bitmap is also the mask, so no pixel is drawn and the black never shows.
    const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

}  // namespace

XPointerDisplay::~XPointerDisplay() {
    if (blank_ && display_) XFreeCursor(display_, blank_);
}

void XPointerDisplay::showCursor(bool show) {
    count_ += show ? 1 : -1;
    const bool hide = count_ < 0;
    if (!display_ || !window_ || hide == hidden_) return;
    if (hide) {
        if (!blank_) blank_ = MakeBlankCursor(display_, window_);
        XDefineCursor(display_, window_, blank_);
    } else {
        XUndefineCursor(display_, window_);
    }
    hidden_ = hide;
    XFlush(display_);
}

}  // namespace tavro
