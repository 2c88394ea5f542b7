/*
 * Binds the preview's rules to real widgets, an X event filter and a timer. After load(), each
 * timer tick runs PreviewWindow::Tick(), and the rules call back through place(), embedInto(),
 * returnToForm() and interceptCloseRequests() to move the picture. When they ask for the end,
 * unload() stops the timer, runs their unload step and leaves the event loop.
 */
#include "platform/x11/preview_form_qt.h"

#include <QCoreApplication>
#include <QPalette>

#include <cmath>

#include "platform/qt/twips.h"

namespace tavro {
namespace {

// Rounded to the nearest whole number, so 14.6 becomes 15; positions and the text control then
// share the same scale.
std::int16_t WholeTwipsPerPixel() { return static_cast<std::int16_t>(std::lround(TwipsPerPixel())); }

void MakeBlack(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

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

}  // namespace

// Qt's application must already run, since the X connection is fetched here. The close filter is
// built before window_, which is why its handler tests that pointer first.
PreviewFormQt::PreviewFormQt(PreviewState& state, DisplayState& display)
    : twipsPerPixelX_(WholeTwipsPerPixel()),
      twipsPerPixelY_(WholeTwipsPerPixel()),
      windows_(QtXcbConnection()),
      closeFilter_(QtXcbConnection(), [this] { return window_ && window_->PictureCloseRequested(); }) {
    form_.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    picture_.setWindowFlags(Qt::FramelessWindowHint);
    picture_.setAttribute(Qt::WA_NativeWindow);
    MakeBlack(picture_);

    text_ = std::make_unique<GlTextControl>(
        &picture_, TextControlOptions{FontRequest{"Arial", false}, double(twipsPerPixelX_),
                                      double(twipsPerPixelY_)});
    PlacePreviewText(*text_);

    window_ = std::make_unique<PreviewWindow>(state, display, *this, windows_, *text_,
                                              [this] { unload(); });
    timer_.setInterval(kPreviewTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { window_->Tick(); });
}

PreviewFormQt::~PreviewFormQt() {
    timer_.stop();
    // Nothing is watched from here on, so no close request reaches the handler while the members
    // are being destroyed.
    closeFilter_.watch(XCB_WINDOW_NONE);
}

void PreviewFormQt::load() {
    // winId() creates the picture's X window if it has none yet. The guard comes before Load(), so
    // X errors raised during the load step already pass through it.
    lostWindowGuard_ =
        std::make_unique<LostWindowGuard>(static_cast<xcb_window_t>(picture_.winId()));
    window_->Load();
    timer_.start();
}

void PreviewFormQt::unload() {
    if (unloaded_) return;
    // Set before the rules' unload step, so a nested or repeated call returns at once.
    unloaded_ = true;
    timer_.stop();
    window_->Unload();
    // exit, not quit: quit first asks every window to close, and the host's window is one of
    // them to Qt and never agrees.
    QCoreApplication::exit(0);
}

bool PreviewFormQt::pictureWindowLost() {
    return lostWindowGuard_ && lostWindowGuard_->windowLost();
}

void PreviewFormQt::place(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) {
    picture_.setGeometry(TwipsToPixels(left, twipsPerPixelX_), TwipsToPixels(top, twipsPerPixelY_),
                         TwipsToPixels(width, twipsPerPixelX_),
                         TwipsToPixels(height, twipsPerPixelY_));
}

void PreviewFormQt::embedInto(std::int32_t hostWindow) {
    // embed() moves the picture to the host's top-left corner, so the place it had is kept here
    // and restored afterwards. If the host window does not exist, the picture stays as it was.
    const QRect geometry = picture_.geometry();
    if (embedding_.embed(picture_, WindowIdFromHandle(hostWindow))) {
        picture_.setGeometry(geometry);
    }
}

void PreviewFormQt::returnToForm() { embedding_.release(picture_, form_); }

void PreviewFormQt::interceptCloseRequests(bool intercept) {
    // The filter compares X window ids, so it gets the picture's own id, not the host's.
    closeFilter_.watch(intercept ? static_cast<xcb_window_t>(picture_.winId())
                                 : xcb_window_t{XCB_WINDOW_NONE});
}

}  // namespace tavro
