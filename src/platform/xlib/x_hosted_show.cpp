#include "platform/xlib/x_hosted_show.h"

#include <X11/Xlib.h>

#include <utility>

#include "platform/xlib/black_window.h"
#include "platform/xlib/x_connection.h"
#include "startup/frame_pacer.h"
#include "startup/saver_run_loop.h"

namespace tavro {
namespace {

// How often the host's window is asked whether it still exists and what size it has: well
// inside the half second in which a host expects its hack to go, also where the window's
// events do not reach us.
constexpr int kHostWatchMs = 100;

}  // namespace

XHostedShow::XHostedShow(XEventLoop& loop, unsigned long hostWindow, ShowOptions showOptions, double twipsPerPixel)
    : loop_(loop),
      hostWindow_(hostWindow),
      showOptions_(std::move(showOptions)),
      twipsPerPixel_(twipsPerPixel),
      pump_(loop),
      signals_(loop, [this] { stop(); }),
      hostWatch_(loop, kHostWatchMs, [this] { followHostWindow(); }),
      sleeper_(loop, [this] { return stopRequested_; }) {}

XHostedShow::~XHostedShow() {
    if (handlerId_) loop_.removeEventHandler(handlerId_);
    hostWatch_.setEnabled(false);
    show_.reset();
    controls_.reset();
    if (canvas_ && !windowLost_) {
        XDestroyWindow(loop_.display(), canvas_);
        XFlush(loop_.display());
    }
}

bool XHostedShow::run(const ShowServices& services) {
    Display* display = loop_.display();
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, hostWindow_, &attributes)) return false;
    hostWidth_ = attributes.width;
    hostHeight_ = attributes.height;
    // Told of the host window's size and end; the host's own event mask is its own.
    XSelectInput(display, hostWindow_, StructureNotifyMask);
    handlerId_ = loop_.addEventHandler([this](XEvent& event) { onEvent(event); });
    // Selects no input: the host's window gets every key and pointer event.
    canvas_ = MakeBlackWindow(display, hostWindow_, StructureNotifyMask);
    XResizeWindow(display, canvas_, static_cast<unsigned>(hostWidth_), static_cast<unsigned>(hostHeight_));
    XMapWindow(display, canvas_);

    controls_ = std::make_unique<XShowControls>(loop_, canvas_, twipsPerPixel_);
    show_ = std::make_unique<Show>(controls_->ports(), services,
                                   ShowSetup{.allowResolutionChange = false, .options = showOptions_});
    // The X server destroys our GL window with the host's; drawing into it then ends the show.
    XWatchForLostWindow(controls_->text().window());
    show_->setUpDisplay();
    hostWatch_.setEnabled(true);
    if (!show_->state().setupFailed) {
        FramePacer pacer(services.frameClock, services.refresh);
        RunShowLoop(*show_, show_->state(), sleeper_, pump_, pacer, stopRequested_);
    }
    hostWatch_.setEnabled(false);
    return true;
}

void XHostedShow::onEvent(XEvent& event) {
    if (event.type == ConfigureNotify && event.xconfigure.window == canvas_) {
        if (show_) show_->placeTextControl();
        return;
    }
    if (event.xany.window != hostWindow_) return;
    if (event.type == DestroyNotify) {
        hostWindowGone();
    } else if (event.type == ConfigureNotify) {
        followHostSize(event.xconfigure.width, event.xconfigure.height);
    }
}

// The canvas keeps the host window's size; its own ConfigureNotify then places the text anew,
// once the text control has covered it.
void XHostedShow::followHostSize(int width, int height) {
    if (width == hostWidth_ && height == hostHeight_) return;
    hostWidth_ = width;
    hostHeight_ = height;
    XResizeWindow(loop_.display(), canvas_, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void XHostedShow::hostWindowGone() {
    windowLost_ = true;
    if (controls_) controls_->text().parentLost();
    stop();
}

void XHostedShow::followHostWindow() {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(loop_.display(), hostWindow_, &attributes)) {
        hostWindowGone();
        return;
    }
    followHostSize(attributes.width, attributes.height);
}

}  // namespace tavro
