#include "platform/x11/foreign_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include "platform/posix/lost_x_server.h"

namespace tavro {
namespace {

// Takes a reply with its error; the error, if any, is dropped: for these questions it is the
// answer "no such window".
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> TakeReply(Reply* reply, xcb_generic_error_t* error) {
    std::free(error);
    return {reply, &std::free};
}

}  // namespace

xcb_connection_t* QtXcbConnection() {
    auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                : nullptr;
    return application ? application->connection() : nullptr;
}

bool ForeignWindowExists(xcb_connection_t* connection, xcb_window_t window) {
    if (!connection || window == XCB_WINDOW_NONE) return false;
    xcb_generic_error_t* error = nullptr;
    auto reply = TakeReply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        &error),
        error);
    // No reply from a broken connection says nothing about the window: the server is gone.
    if (!reply && xcb_connection_has_error(connection)) EndForLostXServer();
    return reply != nullptr;
}

std::optional<QSize> ForeignWindowSize(xcb_connection_t* connection, xcb_window_t window) {
    // A pixmap has a geometry too, so ask first whether the id is a window at all.
    if (!ForeignWindowExists(connection, window)) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    auto reply = TakeReply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error), error);
    if (!reply) return std::nullopt;
    return QSize(reply->width, reply->height);
}

xcb_window_t WindowIdFromHandle(std::int32_t handle) {
    return handle > 0 ? static_cast<xcb_window_t>(handle) : xcb_window_t{XCB_WINDOW_NONE};
}

bool X11WindowProbe::isWindow(std::int32_t window) {
    return ForeignWindowExists(connection_, WindowIdFromHandle(window));
}

bool X11WindowProbe::getClientRect(std::int32_t window, PixelRect& rect) {
    const auto size = ForeignWindowSize(connection_, WindowIdFromHandle(window));
    if (!size) return false;
    rect = PixelRect{0, 0, size->width(), size->height()};
    return true;
}

// The foreign window owns its child windows as a QObject does; the widget's window must leave
// it before it goes, or it would be deleted under the widget.
ForeignEmbedding::~ForeignEmbedding() {
    if (!foreign_ || !widget_) return;
    widget_->hide();
    if (QWindow* window = widget_->windowHandle()) window->setParent(nullptr);
}

bool ForeignEmbedding::embed(QWidget& widget, xcb_window_t parent) {
    if (!ForeignWindowExists(QtXcbConnection(), parent)) return false;
    foreign_.reset(QWindow::fromWinId(parent));
    parent_ = parent;
    widget_ = &widget;
    widget.setAttribute(Qt::WA_NativeWindow);
    widget.winId();  // the widget needs its own X window before it can move into another
    // Sized before it is mapped, so the host never sees it at Qt's default size.
    const QRect geometry(QPoint(0, 0), widget.size());
    widget.windowHandle()->setParent(foreign_.get());
    widget.setGeometry(geometry);
    widget.show();
    return true;
}

void ForeignEmbedding::release(QWidget& widget, QWidget& home) {
    if (!foreign_) return;
    home.winId();
    if (QWindow* window = widget.windowHandle()) window->setParent(home.windowHandle());
    foreign_.reset();
    widget_.clear();
    parent_ = XCB_WINDOW_NONE;
}

}  // namespace tavro
