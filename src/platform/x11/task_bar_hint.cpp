/*
 * Adds one atom to a window's _NET_WM_STATE list over Qt's own Xlib connection. CurrentStates()
 * reads the list, and KeepOutOfTaskBar() appends to it and writes it back whole.
 */
#include "platform/x11/task_bar_hint.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace tavro {

namespace {

// The window's _NET_WM_STATE atoms as they stand, so that states Qt set (modal) are kept.
std::vector<Atom> CurrentStates(Display* display, Window window, Atom stateProperty) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(display, window, stateProperty, 0, 1024, False, XA_ATOM, &type,
                           &format, &count, &remaining, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        // Xlib hands over 32-bit items as an array of longs, 8 bytes each on 64-bit Linux, so they
        // are read as Atom and not as a 32-bit type.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        states.assign(atoms, atoms + count);
    }
    if (data != nullptr) XFree(data);
    return states;
}

}  // namespace

void KeepOutOfTaskBar(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) return;
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<Window>(window.winId());
    const Atom stateProperty = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skipTaskBar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    std::vector<Atom> states = CurrentStates(display, id, stateProperty);
    for (const Atom state : states) {
        // Already asked for, so a repeated call adds no second entry.
        if (state == skipTaskBar) return;
    }
    states.push_back(skipTaskBar);
    // Replacing is right because the vector holds the old states too: a list of modal becomes
    // modal, skip-taskbar.
    XChangeProperty(display, id, stateProperty, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    XFlush(display);
}

}  // namespace tavro
