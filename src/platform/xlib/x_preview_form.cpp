/*
 * Holds the preview's picture window, which sits in a form of ours or inside a host's window, and
 * joins it to the event loop. The constructor builds windows, text control and the PreviewWindow,
 * which is handed this object; load() then starts the ticks that drive it, and unload() stops them
 * once. The loop's handler reports close requests and the picture's destruction, and pictureGone_
 * then keeps the destructor from destroying windows.
 */
#include "platform/xlib/x_preview_form.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

#include "platform/xlib/black_window.h"
#include "platform/xlib/x_connection.h"

namespace tavro {
namespace {

// preGLText as it was laid out on the form: Arial, regular, at a fixed place in the picture.
void PlacePreviewText(TextControl& text) {
    text.write(property::Left, kPreviewTextLeft);
    text.write(property::Top, kPreviewTextTop);
    text.write(property::Width, kPreviewTextWidth);
    text.write(property::Height, kPreviewTextHeight);
    text.write(property::BackgroundColor, std::int32_t{0});
    text.write(property::AutoMotion, false);
    text.write(property::Visible, true);
}

int ToPixels(std::int32_t twips, int twipsPerPixel) {
    // Rounds to the nearest pixel: at 15 twips per pixel, 100 twips are 6.67 and become 7.
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

}  // namespace

// The scale is rounded to whole twips per pixel, 14.4 to 14, and that one value serves both the
// text control and the placing. The tick uses window_, which is made last; the timer stays off
// until load().
XPreviewForm::XPreviewForm(XEventLoop& loop, PreviewState& state, DisplayState& display, double twipsPerPixel)
    : loop_(loop),
      twipsPerPixel_(static_cast<std::int16_t>(std::lround(twipsPerPixel))),
      windows_(loop.display()),
      timer_(loop, kPreviewTickMs, [this] { window_->Tick(); }) {
    Display* x = loop.display();
    form_ = MakeBlackWindow(x, DefaultRootWindow(x), 0);
    // The mask is what brings the picture's DestroyNotify to onEvent.
    picture_ = MakeBlackWindow(x, form_, StructureNotifyMask);
    protocols_ = XInternAtom(x, "WM_PROTOCOLS", False);
    deleteWindow_ = XInternAtom(x, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {deleteWindow_};
    // With this protocol a window manager sends a message to close the picture; without it, it may
    // cut the whole X connection.
    XSetWMProtocols(x, picture_, protocols, 1);
    handlerId_ = loop.addEventHandler([this](XEvent& event) { onEvent(event); });
    text_ = std::make_unique<GlxTextControl>(loop, picture_,
                                             GlxTextControlOptions{{"Arial", false}, double(twipsPerPixel_)});
    PlacePreviewText(*text_);
    window_ = std::make_unique<PreviewWindow>(state, display, *this, windows_, *text_, [this] { unload(); });
}

XPreviewForm::~XPreviewForm() {
    timer_.setEnabled(false);
    loop_.removeEventHandler(handlerId_);
    // The text control goes before the form is destroyed, so its own window is not torn down after
    // the parent.
    text_.reset();
    if (!pictureGone_) {
        XDestroyWindow(loop_.display(), form_);
        XFlush(loop_.display());
    }
}

void XPreviewForm::load() {
    // The X server destroys our windows with the host's; drawing then ends the preview.
    XWatchForLostWindow(text_->window());
    window_->Load();
    timer_.setEnabled(true);
}

void XPreviewForm::unload() {
    if (unloaded_) return;
    // Set before window_->Unload(), so a call back into unload() from there returns at once.
    unloaded_ = true;
    timer_.setEnabled(false);
    window_->Unload();
}

bool XPreviewForm::pictureWindowLost() {
    XWindowAttributes attributes{};
    // The server is asked too, as the DestroyNotify may still be waiting in the queue.
    return pictureGone_ || !XGetWindowAttributes(loop_.display(), picture_, &attributes);
}

void XPreviewForm::place(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    // The position is kept because embedInto and returnToForm must give it again when they change
    // the parent.
    x_ = ToPixels(left, twipsPerPixel_);
    y_ = ToPixels(top, twipsPerPixel_);
    // X refuses a window of zero width or height, so each is at least 1.
    XMoveResizeWindow(loop_.display(), picture_, x_, y_, static_cast<unsigned>(std::max(ToPixels(width, twipsPerPixel_), 1)),
                      static_cast<unsigned>(std::max(ToPixels(height, twipsPerPixel_), 1)));
}

void XPreviewForm::embedInto(std::int32_t hostWindow) {
    if (!windows_.isWindow(hostWindow)) return;
    XReparentWindow(loop_.display(), picture_, static_cast<Window>(hostWindow), x_, y_);
    XMapWindow(loop_.display(), picture_);
    XFlush(loop_.display());
}

void XPreviewForm::returnToForm() {
    // Xlib maps a window again after reparenting if it was mapped before, so unmapping first keeps
    // the picture hidden.
    XUnmapWindow(loop_.display(), picture_);
    XReparentWindow(loop_.display(), picture_, form_, x_, y_);
    XFlush(loop_.display());
}

void XPreviewForm::onEvent(XEvent& event) {
    if (event.xany.window != picture_) return;
    if (event.type == DestroyNotify) {
        pictureGone_ = true;
        text_->parentLost();
    } else if (event.type == ClientMessage && event.xclient.message_type == protocols_ &&
               static_cast<unsigned long>(event.xclient.data.l[0]) == deleteWindow_) {
        // Taken by the rules, or else the picture closes, as a window does on the request.
        if (!(intercepting_ && window_->PictureCloseRequested())) XUnmapWindow(loop_.display(), picture_);
    }
}

}  // namespace tavro
