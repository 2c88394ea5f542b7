/*
 * Creates the window unmapped, so callers must map it before it shows; 1 x 1 because X refuses a
 * zero width or height.
 */
#include "platform/xlib/black_window.h"

#include <X11/Xlib.h>

namespace tavro {

unsigned long MakeBlackWindow(Display* display, unsigned long parent, long events) {
    XSetWindowAttributes set{};
    set.background_pixel = BlackPixel(display, DefaultScreen(display));
    set.event_mask = events;
    return XCreateWindow(display, parent, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWBackPixel | CWEventMask, &set);
}

}  // namespace tavro
