/*
 * Turns X events, exit-timer ticks and signals into calls on the saver's rules, and carries out
 * what is asked of the window in return. The constructor builds the windows and the rules and
 * registers the event handler last; show() then maps the windows, waits for the map and takes the
 * grab. The flags mapped_ and unloaded_ link the event handler to the waiting methods: each wait
 * runs the event loop, so that a handler can set the flag that ends it. Every close goes through
 * requestClose(), which the rules can refuse.
 */
#include "platform/xlib/x_saver_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <chrono>
#include <cstring>

#include "platform/xlib/black_window.h"
#include "platform/xlib/x_monitors.h"
#include "startup/password_flag.h"
#include "startup/registry_reader.h"
#include "startup/saver_caption.h"

namespace tavro {
namespace {

constexpr long kWindowEvents = KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask |
                               VisibilityChangeMask;
constexpr int kMapWaitMs = 2000;

void SetUtf8Property(Display* display, Window window, const char* name, const char* text) {
    XChangeProperty(display, window, XInternAtom(display, name, False), XInternAtom(display, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text),
                    static_cast<int>(std::strlen(text)));
}

// No title bar or border from a window manager: the motif hints' "no decorations".
void AskForNoDecorations(Display* display, Window window) {
    // Format 32 data is handed to Xlib as an array of long, even where a long has 64 bits. The 2
    // marks the decorations field as set, and that field, the third, is 0 for none.
    const long hints[5] = {2, 0, 0, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

XArea PrimaryMonitorOr(const XArea& root, Display* display) {
    const XArea monitor = PrimaryMonitorArea(display);
    return monitor.empty() ? root : monitor;
}

}  // namespace

// window_ is assigned inside the initializer of pointer_, which needs the handle. This relies on
// window_ being declared before pointer_: declared after it, its default of 0 would overwrite the
// new handle.
XSaverWindow::XSaverWindow(XEventLoop& loop, const SaverServices& services, double twipsPerPixel)
    : loop_(loop),
      registry_(services.registry),
      twipsPerPixel_(twipsPerPixel),
      pointer_(loop.display(), window_ = MakeBlackWindow(loop.display(), DefaultRootWindow(loop.display()), kWindowEvents)),
      pump_(loop),
      tmrExitNotify_(loop, SaverWindow::kExitTimerMs),
      grab_(loop) {
    Display* display = loop.display();
    stage_ = MakeBlackWindow(display, window_, StructureNotifyMask);
    XStoreName(display, window_, kSaverWindowCaption);
    SetUtf8Property(display, window_, "_NET_WM_NAME", kSaverWindowCaption);
    XClassHint classHint{const_cast<char*>("tavro"), const_cast<char*>("tavro")};
    XSetClassHint(display, window_, &classHint);
    AskForNoDecorations(display, window_);
    deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {deleteWindow_};
    XSetWMProtocols(display, window_, protocols, 1);
    // Told when the screen changes size (a resolution change), to cover it again.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    int errorBase = 0;
    if (XRRQueryExtension(display, &randrEvent_, &errorBase)) {
        XRRSelectInput(display, DefaultRootWindow(display), RRScreenChangeNotifyMask);
    } else {
        // With -1 the default branch of onEvent() takes no event for a RandR one.
        randrEvent_ = -1;
    }
    // The lambda looks rules_ up when it is called, and rules_ is filled only by the next
    // statement, so the sleeper must not ask before then.
    sleeper_ = std::make_unique<LoopSleeper>(loop, [this] { return rules_->stopRequested(); });
    rules_ = std::make_unique<SaverWindow>(SaverWindowParts{
        *this, pointer_, services.passwords, services.flags, services.show.system, tmrExitNotify_,
        [this] {
            return ReadRegistryValue(registry_, kHkeyCurrentUser, kDesktopSettingsKey, kUsePasswordValueName);
        },
        0});
    tmrExitNotify_.onTick([this] { rules_->tmrExitNotify_Timer(); });
    // The rules hear of the signal first. The window is closed from here only if they then report
    // a stop while the exit timer is enabled, and that close can still be refused in
    // requestClose().
    signals_ = std::make_unique<SignalPipe>(loop, [this] {
        rules_->requestTermination();
        if (rules_->stopRequested() && tmrExitNotify_.enabled()) requestClose();
    });
    // Registered after rules_ is built, because onEvent() uses it without a null check.
    handlerId_ = loop.addEventHandler([this](XEvent& event) { onEvent(event); });
}

// The handler goes first, so that no event reaches a half-destroyed object, and the grab is
// released while its window still exists. Destroying window_ also destroys its child stage_.
XSaverWindow::~XSaverWindow() {
    loop_.removeEventHandler(handlerId_);
    grab_.release();
    Display* display = loop_.display();
    XDestroyWindow(display, window_);
    XFlush(display);
}

// Maps the window itself if show() has not done so. The hour is only the length of one turn of the
// loop: when it runs out with the window still open, the next turn starts.
void XSaverWindow::waitUntilClosed() {
    if (!mapped_) {
        XMapRaised(loop_.display(), window_);
        XFlush(loop_.display());
    }
    const auto closed = [this] { return unloaded_; };
    while (!closed()) loop_.runUntil(XEventLoop::Clock::now() + std::chrono::hours(1), closed);
}

// Replaces the whole state list with this one atom. A window manager reads the property when the
// window is mapped, so the call belongs before show().
void XSaverWindow::makeTopmost() {
    Display* display = loop_.display();
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
}

// Red is in the lowest byte, then green, then blue. Multiplying by 257 spreads 0..255 over X's
// 0..65535: 255 becomes 65535 and 128 becomes 32896. If no colour can be allocated, the old
// background stays; a new one shows only when the window is next cleared or exposed.
void XSaverWindow::setBackgroundColour(std::int32_t colour) {
    Display* display = loop_.display();
    XColor exact{};
    exact.red = static_cast<unsigned short>((colour & 0xFF) * 257);
    exact.green = static_cast<unsigned short>(((colour >> 8) & 0xFF) * 257);
    exact.blue = static_cast<unsigned short>(((colour >> 16) & 0xFF) * 257);
    if (XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &exact)) {
        XSetWindowBackground(display, window_, exact.pixel);
        XSetWindowBackground(display, stage_, exact.pixel);
    }
}

void XSaverWindow::coverScreen() {
    Display* display = loop_.display();
    const XArea root = RootArea(display);
    // X rejects a window of zero width or height, so without a known screen size the windows stay
    // as they are.
    if (root.empty()) return;
    XMoveResizeWindow(display, window_, 0, 0, static_cast<unsigned>(root.width), static_cast<unsigned>(root.height));
    const XArea stage = PrimaryMonitorOr(root, display);
    // A child is placed relative to its parent, and window_ sits at 0,0 of the root, so the
    // monitor's root coordinates serve unchanged: a primary monitor starting at x 1920 puts the
    // stage at x 1920.
    XMoveResizeWindow(display, stage_, stage.x, stage.y, static_cast<unsigned>(stage.width),
                      static_cast<unsigned>(stage.height));
    XFlush(display);
}

void XSaverWindow::show() {
    Display* display = loop_.display();
    // A child mapped under an unmapped parent stays invisible until the parent is mapped, so both
    // appear together.
    XMapWindow(display, stage_);
    XMapRaised(display, window_);
    // X refuses the input focus to a window that is not viewable, so the wait comes before the
    // next call.
    waitUntilMapped();
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    // Keys and the pointer belong to the saver while it covers the screen, whichever window had
    // the focus and whatever window comes up over it.
    grab_.hold(window_);
}

// A grab of a window not yet viewable fails; the window manager may take a moment to map it.
void XSaverWindow::waitUntilMapped() {
    const auto until = XEventLoop::Clock::now() + std::chrono::milliseconds(kMapWaitMs);
    // mapped_ is set by onEvent(), so the wait has to run the loop; input arriving meanwhile is
    // handled as usual.
    loop_.runUntil(until, [this] { return mapped_; });
}

void XSaverWindow::requestClose() {
    if (unloaded_) return;
    // A true answer means the rules refuse, and nothing has been changed yet.
    if (rules_->Form_QueryUnload()) return;
    // Set before the remaining steps, so that a close request made during Form_Unload() returns at
    // once.
    unloaded_ = true;
    tmrExitNotify_.setEnabled(false);
    grab_.release();
    rules_->Form_Unload();
}

void XSaverWindow::onEvent(XEvent& event) {
    Display* display = loop_.display();
    switch (event.type) {
    case KeyPress:
        rules_->Form_KeyDown();
        return;
    case ButtonPress:
        // The wheel's turns come as presses of buttons 4 to 7, and end the show as clicks do.
        rules_->Form_Click();
        return;
    case MotionNotify:
        // The window covers the screen from its top left corner.
        rules_->Form_MouseMove(event.xmotion.x_root * twipsPerPixel_, event.xmotion.y_root * twipsPerPixel_);
        return;
    case MapNotify:
        // The stage reports its own mapping too, and that must not end the wait for the main
        // window.
        if (event.xmap.window == window_) mapped_ = true;
        return;
    case VisibilityNotify:
        // Partly covered counts as well as fully covered.
        if (event.xvisibility.window == window_ && event.xvisibility.state != VisibilityUnobscured) {
            grab_.windowObscured();
        }
        return;
    case ConfigureNotify:
        // The text keeps the place it was given on the screen; the text control follows the
        // stage's size by itself.
        if (event.xconfigure.window == DefaultRootWindow(display) && !unloaded_) coverScreen();
        return;
    case ClientMessage:
        if (static_cast<unsigned long>(event.xclient.data.l[0]) == deleteWindow_) requestClose();
        return;
    default:
        // The server assigns RandR's event numbers at run time, so this cannot be a case label.
        if (randrEvent_ >= 0 && event.type == randrEvent_ + RRScreenChangeNotify) {
            // Brings Xlib's own record of the screen size up to date before the screen is covered
            // again.
            XRRUpdateConfiguration(&event);
            if (!unloaded_) coverScreen();
        }
        return;
    }
}

}  // namespace tavro
