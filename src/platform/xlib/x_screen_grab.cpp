/*
 * Keeps one window on top and the keyboard and pointer grabbed for it, from hold() until
 * release(). Two timers do the lasting work: one repeats tryGrab() until both grabs are held, the
 * other checks the stacking order. A window_ of 0 means nothing is held, and the private steps
 * then do nothing.
 */
#include "platform/xlib/x_screen_grab.h"

#include <X11/Xlib.h>

namespace tavro {
namespace {

constexpr int kRetryMs = 100;
constexpr int kWatchMs = 1000;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

XScreenGrab::XScreenGrab(XEventLoop& loop) : loop_(loop), retry_(loop, kRetryMs), watch_(loop, kWatchMs) {
    retry_.onTick([this] { tryGrab(); });
    watch_.onTick([this] { raiseIfCovered(); });
}

XScreenGrab::~XScreenGrab() { release(); }

void XScreenGrab::hold(unsigned long window) {
    if (!loop_.display() || window == 0) return;
    window_ = window;
    raise();
    tryGrab();
    // The retry timer runs only while at least one grab is missing.
    retry_.setEnabled(!(pointerGrabbed_ && keyboardGrabbed_));
    watch_.setEnabled(true);
}

// May be called repeatedly: with both flags cleared, a second call sends nothing to the server.
void XScreenGrab::release() {
    retry_.setEnabled(false);
    watch_.setEnabled(false);
    Display* display = loop_.display();
    if (display && (pointerGrabbed_ || keyboardGrabbed_)) {
        if (pointerGrabbed_) XUngrabPointer(display, CurrentTime);
        if (keyboardGrabbed_) XUngrabKeyboard(display, CurrentTime);
        XFlush(display);
    }
    pointerGrabbed_ = keyboardGrabbed_ = false;
    window_ = 0;
}

// Every pointer event goes to the saver's window, wherever the pointer is (owner events off),
// and the pointer keeps the window's own (hidden) cursor.
void XScreenGrab::tryGrab() {
    Display* display = loop_.display();
    if (window_ == 0) return;
    // The two grabs are won separately, so one already held is kept while the other is asked for
    // again.
    if (!keyboardGrabbed_) {
        keyboardGrabbed_ = XGrabKeyboard(display, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }
    if (!pointerGrabbed_) {
        pointerGrabbed_ = XGrabPointer(display, window_, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None,
                                       None, CurrentTime) == GrabSuccess;
    }
    if (pointerGrabbed_ && keyboardGrabbed_) retry_.setEnabled(false);
}

void XScreenGrab::raise() {
    if (window_ == 0) return;
    XRaiseWindow(loop_.display(), window_);
    XFlush(loop_.display());
}

// Raised again when a window other than our own stands above it among the root's children
// (under a window manager, above the frame that holds it).
void XScreenGrab::raiseIfCovered() {
    Display* display = loop_.display();
    if (window_ == 0) return;
    Window topLevel = window_;
    Window root = None;
    // Climbs from the window to its ancestor directly below the root, because a window manager may
    // have put it inside a frame, and only siblings can be compared in stacking order.
    for (Window current = window_;;) {
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        // If the window cannot be queried, the check ends without raising anything.
        if (!XQueryTree(display, current, &root, &parent, &children, &count)) return;
        if (children) XFree(children);
        if (parent == root || parent == None) break;
        topLevel = current = parent;
    }
    Window rootOfRoot = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOfRoot, &parent, &children, &count)) return;
    // XQueryTree lists children from bottom to top, so the last is the highest: with A, our frame,
    // B in the list, B is on top and the window is raised.
    const bool onTop = count > 0 && children[count - 1] == topLevel;
    if (children) XFree(children);
    if (!onTop) raise();
}

}  // namespace tavro
