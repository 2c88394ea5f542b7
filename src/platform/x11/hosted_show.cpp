#include "platform/x11/hosted_show.h"

#include <QPalette>

#include "startup/saver_run_loop.h"

namespace tavro {
namespace {

// How often the host's window is asked whether it still exists and what size it has: well
// inside the half second in which a host expects its hack to go.
constexpr int kHostWatchMs = 100;

void MakeBlack(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

HostedShow::HostedShow(xcb_window_t hostWindow, ShowOptions showOptions)
    : hostWindow_(hostWindow), showOptions_(std::move(showOptions)), signals_([this] { stop(); }) {
    canvas_.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus);
    canvas_.setAttribute(Qt::WA_NativeWindow);
    MakeBlack(canvas_);
    hostWatch_.setInterval(kHostWatchMs);
    QObject::connect(&hostWatch_, &QTimer::timeout, [this] { followHostWindow(); });
}

HostedShow::~HostedShow() {
    hostWatch_.stop();
    resizeWatch_.reset();
    show_.reset();
    controls_.reset();
}

bool HostedShow::run(const ShowServices& services) {
    const auto size = ForeignWindowSize(QtXcbConnection(), hostWindow_);
    if (!size) return false;
    canvas_.resize(*size);
    canvas_.winId();
    lostWindowGuard_ = std::make_unique<LostWindowGuard>(static_cast<xcb_window_t>(canvas_.winId()));
    if (!embedding_.embed(canvas_, hostWindow_)) return false;

    controls_ = std::make_unique<QtShowControls>(&canvas_);
    show_ = std::make_unique<Show>(controls_->ports(), services,
                                   ShowSetup{.allowResolutionChange = false, .options = showOptions_});
    // The text is sized from the host's window and placed anew whenever that changes.
    resizeWatch_ = std::make_unique<ResizeWatch>(canvas_, [this] { show_->placeTextControl(); });
    show_->setUpDisplay();
    hostWatch_.start();

    // The saver's own loop; the frame delay is slept inside the event loop, so that a stop ends
    // the wait at once.
    if (!show_->state().setupFailed) {
        FramePacer pacer(services.frameClock, services.refresh);
        RunShowLoop(*show_, show_->state(), sleeper_, pump_, pacer, stopRequested_);
    }
    hostWatch_.stop();
    return true;
}

void HostedShow::stop() {
    stopRequested_ = true;
    sleeper_.wake();
}

void HostedShow::followHostWindow() {
    const auto size = ForeignWindowSize(QtXcbConnection(), hostWindow_);
    if (!size) {
        stop();
        return;
    }
    if (*size != canvas_.size()) canvas_.resize(*size);
}

}  // namespace tavro
